// Reading a page from arbitrary bytes, as a lookup does after the request: the
// body decoded by a charset name, parsed, its tables read and chosen, its base
// form and its homonym candidates extracted; then the same bytes through the word
// page's entry point, which must agree.
//
// Input: a charset name, a newline, then the body. Without a newline the whole
// input is the body and the charset is empty (no Content-Type charset).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_checks.h"
#include "reader/candidate_links.h"
#include "reader/charset.h"
#include "reader/page_document.h"
#include "reader/page_reader.h"
#include "reader/site_reader.h"

using czt_fuzz::require;
using czt_fuzz::valid_utf8;

namespace {

// The td and th cells of a tr, at any depth, in document order.
std::vector<reader::Element> cells_of(const reader::Element& tr) {
  std::vector<reader::Element> cells = tr.find_all("td");
  const std::vector<reader::Element> headers = tr.find_all("th");
  cells.insert(cells.end(), headers.begin(), headers.end());
  std::sort(cells.begin(), cells.end(), [](const reader::Element& a, const reader::Element& b) {
    return a.index() < b.index();
  });
  return cells;
}

void check_tree(const reader::PageDocument& page) {
  const reader::Element root = page.root();
  require(!root.parent(), "the root stands in nothing");
  // Where the nodes inside an element end, as a place in document order.
  auto end_of = [](const reader::Element& e) { return e.index() + e.node_count(); };
  size_t nodes = 1;
  root.for_each_inside(
      [&](const reader::Element& element) {
        ++nodes;
        const std::optional<reader::Element> parent = element.parent();
        require(parent && parent->contains(element), "inside its parent");
        require(element.node_count() >= 1 && end_of(element) <= end_of(*parent),
                "descendants inside the parent's");
        require(valid_utf8(element.name()), "names are UTF-8");
        for (const auto& attribute : element.attributes())
          require(valid_utf8(attribute.name) && valid_utf8(attribute.value),
                  "attributes are UTF-8");
      },
      [&](uint32_t place, std::string_view text) {
        ++nodes;
        require(root.contains(place), "inside the root");
        require(valid_utf8(text), "texts are UTF-8");
      });
  require(nodes == root.node_count(), "the root spans the document");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [head, tail, found] = czt_fuzz::split_at(input, '\n');
  const std::string_view charset = found ? head : std::string_view();
  const std::string_view body = found ? tail : input;

  const std::string text = reader::decode_body(body, charset);
  require(valid_utf8(text), "decode_body gives UTF-8");

  // A page past the reader's bounds (nesting, nodes, text, attributes of one tag) is
  // refused as a whole; that is an answer, not a finding.
  std::optional<reader::PageDocument> parsed;
  try {
    parsed.emplace(reader::PageDocument::parse(text));
  } catch (const reader::PageLimitError&) {
    return 0;
  }
  const reader::PageDocument& page = *parsed;
  check_tree(page);

  const std::vector<reader::Element> tables = page.root().find_all("table");
  for (const reader::Element& table : tables) {
    const table::TableRows rows = reader::table_to_rows(table);
    for (const auto& row : rows) {
      require(!row.empty(), "rows are never empty");
      for (const auto& cell : row) require(valid_utf8(cell), "cell texts are UTF-8");
    }
    // The rows are each tr's td and th element texts, as far as they were read.
    size_t row_index = 0;
    for (const reader::Element& tr : table.find_all("tr")) {
      if (row_index == rows.size()) break;
      const auto cells = cells_of(tr);
      if (cells.empty()) continue;
      const auto& row = rows[row_index++];
      require(row.size() <= cells.size(), "no more cells than the tr holds");
      require(row.size() == cells.size() || row_index == rows.size(), "only the last row is cut");
      for (size_t i = 0; i < row.size(); ++i)
        require(row[i] == cells[i].text(" "), "a cell is its element text");
    }
    require(row_index == rows.size(), "every row is a tr of the table");
    const bool qualifies = reader::best_declension_rows({table}).has_value();
    require(!qualifies || rows.size() >= 3, "a declension table has 3 rows");
  }
  const std::optional<table::TableRows> best = reader::best_declension_rows(tables);
  require(!best || best->size() >= 3, "the chosen table qualifies");

  const std::string lemma = reader::extract_base_form(page);
  require(valid_utf8(lemma), "base form is UTF-8");

  const std::vector<reader::HomonymCandidate> candidates = reader::extract_homonyms(page);
  for (const reader::HomonymCandidate& c : candidates) {
    require(!c.lemma_text.empty() && !c.id_value.empty(), "candidates carry a label and an id");
    require(valid_utf8(c.lemma_text) && valid_utf8(c.id_value) && valid_utf8(c.query),
            "candidate values are UTF-8");
  }

  // The lookup's own entry point on the same bytes gives what the steps above gave,
  // when the Content-Type carries the charset unchanged.
  const std::string content_type = "text/html; charset=" + std::string(charset);
  if (reader::charset_from_content_type(content_type) == charset) {
    const reader::PageResult result = reader::read_word_page(body, content_type);
    if (best) {
      const auto* table = std::get_if<reader::FoundTable>(&result);
      require(table != nullptr && table->rows == *best && table->base_form == lemma,
              "the entry point finds the table");
    } else if (!candidates.empty()) {
      const auto* offered = std::get_if<std::vector<reader::HomonymCandidate>>(&result);
      require(offered != nullptr && *offered == candidates,
              "the entry point offers the candidates");
    } else {
      require(std::holds_alternative<reader::NothingFound>(result),
              "the entry point finds nothing");
    }
  }
  return 0;
}
