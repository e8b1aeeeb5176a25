// Pages shaped to make the reader work hard: tables and cells nested as deep as
// the reader reads, and many tables. Each must be read in bounded time and memory,
// with the result the rules give for that shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "reader/page_document.h"
#include "reader/page_reader.h"
#include "test_helpers.h"

namespace reader {
namespace {

using Clock = std::chrono::steady_clock;

// The td and th cells of a tr, at any depth, in document order.
std::vector<Element> cells_of(const Element& tr) {
  std::vector<Element> cells = tr.find_all("td");
  const std::vector<Element> headers = tr.find_all("th");
  cells.insert(cells.end(), headers.begin(), headers.end());
  std::sort(cells.begin(), cells.end(),
            [](const Element& a, const Element& b) { return a.index() < b.index(); });
  return cells;
}

// Levels of "<table><tr><td>" that fit in the open-element bound with html, body
// and the declension table at the bottom (table, tr, th).
constexpr int kTableLevels = (static_cast<int>(kMaxOpenElements) - 5) / 3;
// Far above what the fixed reader needs (well under a second, sanitizers included),
// far below what reading every level again costs (minutes to hours).
constexpr auto kTimeLimit = std::chrono::seconds(8 * czt_test::kSanitizerSlowdown);

const std::string kDeclension =
    "<table><tr><th>pád</th><th>jednotné číslo</th></tr>"
    "<tr><td>1. pád</td><td>žena</td></tr><tr><td>2. pád</td><td>ženy</td></tr></table>";

using czt_test::repeat;

size_t total_bytes(const table::TableRows& rows) {
  size_t n = 0;
  for (const auto& row : rows)
    for (const auto& cell : row) n += cell.size() + 32;
  return n;
}

// The choice of a page's table, timed.
std::optional<table::TableRows> choose(const std::string& html, Clock::duration* took) {
  const PageDocument page = PageDocument::parse(html);
  const auto start = Clock::now();
  auto best = best_declension_rows(page.root().find_all("table"));
  *took = Clock::now() - start;
  return best;
}

TEST(HostilePage, TablesNestedInCellsAreReadOnceAndCapped) {
  // Every level's cell holds the declension table at the bottom: the outermost table
  // is chosen, each of its rows repeats that text once per enclosing level.
  Clock::duration took{};
  const auto best = choose(repeat("<table><tr><td>", kTableLevels) + kDeclension, &took);
  EXPECT_LT(took, kTimeLimit);
  ASSERT_TRUE(best.has_value());
  ASSERT_GE(best->size(), 3u);
  const std::string inner = "pád jednotné číslo 1. pád žena 2. pád ženy";
  EXPECT_EQ(best->at(0).size(), static_cast<size_t>(kTableLevels) + 6);  // the first row is whole
  EXPECT_EQ(best->at(0).front(), inner);
  EXPECT_EQ(best->at(2).front(), inner);
  EXPECT_LE(total_bytes(*best), size_t{64} << 20);
}

TEST(HostilePage, TablesNestedDirectlyAreReadOnce) {
  // libxml2 nests a table started inside a table; only the innermost has rows.
  Clock::duration took{};
  const auto best = choose(repeat("<table>", kMaxOpenElements - 5) + kDeclension, &took);
  EXPECT_LT(took, kTimeLimit);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(*best,
            (table::TableRows{{"pád", "jednotné číslo"}, {"1. pád", "žena"}, {"2. pád", "ženy"}}));
}

TEST(HostilePage, CellsNestedInCellsEndAtTheCap) {
  // One row whose cells each hold all the cells after them, every one with text (a
  // cell started inside a div does not close the cell around the div): each level's
  // 2 KB comes again in every cell around it, hundreds of megabytes in all.
  const int levels = (static_cast<int>(kMaxOpenElements) - 4) / 2;
  const std::string html = "<table><tr><td>1. pád</td></tr><tr><td>2. pád</td></tr><tr>" +
                           repeat("<td><div>slovo jednotné číslo " + repeat("x ", 1000), levels) +
                           "</table>";
  const PageDocument page = PageDocument::parse(html);
  const auto start = Clock::now();
  const table::TableRows rows = table_to_rows(page.root().find_all("table").at(0));
  EXPECT_LT(Clock::now() - start, kTimeLimit);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], std::vector<std::string>{"1. pád"});
  EXPECT_LE(total_bytes(rows), size_t{64} << 20);
  // The cap cuts the long row short; the cells read are whole and in order.
  ASSERT_GT(rows[2].size(), 1u);
  EXPECT_LT(rows[2].size(), static_cast<size_t>(levels));
  EXPECT_TRUE(rows[2].back().starts_with("slovo jednotné číslo x x"));
  EXPECT_GT(rows[2].front().size(), rows[2].back().size());
}

TEST(HostilePage, CellTextsMatchTheElementText) {
  // The rows are built from text pieces gathered once; they must join exactly as the
  // element text does: pieces trimmed (no-break spaces too), empty ones dropped.
  const PageDocument page = PageDocument::parse(
      "<table><tr><td> a <b>\u00a0b\u00a0</b><i> </i>c </td><th><sup>2</sup></th><td></td></tr>"
      "<tr><td><table><tr><td>x <span>y</span></td></tr></table>z</td></tr></table>");
  const Element table = page.root().find_all("table").at(0);
  const table::TableRows rows = table_to_rows(table);
  size_t row_index = 0;
  for (const Element& tr : table.find_all("tr")) {
    const auto cells = cells_of(tr);
    if (cells.empty()) continue;
    ASSERT_LT(row_index, rows.size());
    ASSERT_EQ(rows[row_index].size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(rows[row_index][i], cells[i].text(" "));
    ++row_index;
  }
  EXPECT_EQ(row_index, rows.size());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a b c", "2", ""}));
}

TEST(HostilePage, TenThousandTablesPickTheBestOne) {
  std::string html;
  for (int i = 0; i < 10000; ++i) {
    html += i == 7777 ? "<table><tr><td>best</td></tr><tr><td>1. pád</td><td>2. pád</td></tr>"
                        "<tr><td>3. pád</td><td>4. pád</td></tr></table>"
                      : kDeclension;
  }
  Clock::duration took{};
  const auto best = choose(html, &took);
  EXPECT_LT(took, kTimeLimit);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->at(0).at(0), "best");
}

}  // namespace
}  // namespace reader
