#include "reader/page_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "test_helpers.h"

namespace reader {
namespace {

// ---- base form ----

struct LemmaCase {
  const char* label;
  const char* html;
  const char* expected;
};

class LemmaTest : public ::testing::TestWithParam<LemmaCase> {};

TEST_P(LemmaTest, ReadsTheRunAfterTheLabel) {
  const PageDocument page = PageDocument::parse(GetParam().html);
  EXPECT_EQ(extract_base_form(page), GetParam().expected) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LemmaTest,
    ::testing::Values(
        LemmaCase{"plain", "<p class=polozky>dělení: ko-lo</p>", "ko-lo"},
        LemmaCase{"class list with others", "<p class='polozky other'>dělení: ko-lo</p>", "ko-lo"},
        LemmaCase{"label among other text",
                  "<p class=polozky><b>slovo</b> dělení: <span>ko-lo</span> rod: s.</p>", "ko-lo"},
        LemmaCase{"label capitalised", "<p class=polozky>Dělení: ko-lo</p>", "ko-lo"},
        LemmaCase{"label in capitals", "<p class=polozky>DĚLENÍ: ko-lo</p>", "ko-lo"},
        LemmaCase{"label in its own element", "<p class=polozky><i>dělení:</i>ko-lo</p>", "ko-lo"},
        LemmaCase{"no space after the label", "<p class=polozky>dělení:ko-lo</p>", "ko-lo"},
        LemmaCase{"no-break space after the label", "<p class=polozky>dělení:&nbsp;&nbsp;ko-lo</p>",
                  "ko-lo"},
        LemmaCase{"superscript number", "<p class=polozky>dělení: jet<sup>2</sup></p>", "jet"},
        LemmaCase{"digit directly after the form", "<p class=polozky>dělení: ko-lo2</p>", "ko-lo"},
        LemmaCase{"non-ASCII decimal digit ends the run",
                  "<p class=polozky>dělení: ko-lo\u0663</p>", "ko-lo"},
        LemmaCase{"punctuation belongs to the run", "<p class=polozky>dělení: ko-lo, ko-la</p>",
                  "ko-lo,"},
        LemmaCase{"no-break space ends the run", "<p class=polozky>dělení: ko-lo&nbsp;x</p>",
                  "ko-lo"},
        LemmaCase{"digit after the label", "<p class=polozky>dělení: 2</p>", ""},
        LemmaCase{"digit after the label, later label matches",
                  "<p class=polozky>dělení: 2 dělení: pes</p>", "pes"},
        LemmaCase{"label without a form", "<p class=polozky>dělení:</p>", ""},
        LemmaCase{"no label", "<p class=polozky>rod: mužský</p>", ""},
        LemmaCase{"only the first item counts",
                  "<p class=polozky>rod: mužský</p><p class=polozky>dělení: ko-lo</p>", ""},
        LemmaCase{"item must be a p", "<div class=polozky>dělení: ko-lo</div>", ""},
        LemmaCase{"item needs the class", "<p class=polozkyx>dělení: ko-lo</p>", ""},
        LemmaCase{"first item found anywhere",
                  "<div><p>dělení: ne</p><div><p class='x polozky'>dělení: ano</p></div></div>",
                  "ano"},
        LemmaCase{"no page at all", "", ""}),
    czt_test::CaseName());

// ---- gender ----

struct GenderCase {
  const char* label;
  const char* html;
  const char* expected;
};

class GenderTest : public ::testing::TestWithParam<GenderCase> {};

TEST_P(GenderTest, ReadsTheValueAfterTheLabel) {
  const PageDocument page = PageDocument::parse(GetParam().html);
  EXPECT_EQ(extract_gender(page), GetParam().expected) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenderTest,
    ::testing::Values(
        GenderCase{"beside the hyphenation",
                   "<p class=polozky>dělení: že-na<sup>1</sup> rod: ž.</p>", "ž."},
        GenderCase{"two words", "<p class=polozky>dělení: po-tok rod: m. neživ.</p>", "m. neživ."},
        GenderCase{"value in its own element",
                   "<p class=polozky>dělení: <span>muž</span> rod: <i>m. živ.</i></p>", "m. živ."},
        GenderCase{"comma inside the value", "<p class=polozky>dělení: nůž-ky rod: ž., pomn.</p>",
                   "ž., pomn."},
        GenderCase{"next label after a comma",
                   "<p class=polozky>rod: m. neživ., 2. pád: potoka</p>", "m. neživ."},
        GenderCase{"next label after a space", "<p class=polozky>rod: s. vid: nedok.</p>", "s."},
        GenderCase{"label capitalised", "<p class=polozky>Rod:&nbsp;s.</p>", "s."},
        GenderCase{"label at the end of a word", "<p class=polozky>obrod: s.</p>", ""},
        GenderCase{"trailing punctuation", "<p class=polozky>dělení: ko-lo, rod: s.;</p>", "s."},
        GenderCase{"label without a value", "<p class=polozky>dělení: ko-lo rod:</p>", ""},
        GenderCase{"no label", "<p class=polozky>dělení: nést vid: nedok.</p>", ""},
        // The site gives every labelled item a paragraph of its own.
        GenderCase{"an item of its own after the hyphenation",
                   "<p class=polozky>dělení: ko-lo</p><p class=polozky>rod: s.</p>", "s."},
        GenderCase{"items between",
                   "<p class=polozky>dělení: po-tok</p><p class=polozky>jiné je: potůček</p>"
                   "<p class=polozky>jiné je: <i>potoční</i></p><p class=polozky>rod: m. neživ.</p>"
                   "<p class=polozky>příklady: horský potok</p>",
                   "m. neživ."},
        GenderCase{"the first labelled item counts",
                   "<p class=polozky>dělení: ko-lo</p><p class=polozky>rod: s.</p><p "
                   "class=polozky>rod: ž.</p>",
                   "s."},
        GenderCase{"items elsewhere on the page",
                   "<div><p class=polozky>dělení: ko-lo</p></div><div><p class='x polozky'>rod: "
                   "s.</p></div>",
                   "s."},
        GenderCase{"an item without the label does not end the search",
                   "<p class=polozky>dělení: ko-lo</p><p class=polozky>obrod: ne</p><p "
                   "class=polozky>rod: s.</p>",
                   "s."},
        GenderCase{"a paragraph without the class does not count",
                   "<p class=polozky>dělení: ko-lo</p><p>rod: s.</p>", ""},
        GenderCase{"item must be a p", "<div class=polozky>rod: s.</div>", ""},
        GenderCase{"no page at all", "", ""}),
    czt_test::CaseName());

// ---- rows ----

table::TableRows rows_of_first_table(const PageDocument& page) {
  const auto tables = page.root().find_all("table");
  EXPECT_FALSE(tables.empty());
  return tables.empty() ? table::TableRows{} : table_to_rows(tables.front());
}

TEST(TableToRows, CellsInOrderWithJoinedText) {
  const PageDocument page = PageDocument::parse(
      "<table><thead><tr><th>pád</th><th>jednotné <i>číslo</i></th></tr></thead>"
      "<tbody><tr><th>1. pád</th><td>pes</td></tr><tr><td>a<sup>2</sup></td></tr></tbody></table>");
  EXPECT_EQ(rows_of_first_table(page),
            (table::TableRows{{"pád", "jednotné číslo"}, {"1. pád", "pes"}, {"a 2"}}));
}

TEST(TableToRows, EmptyCellsStayRowsWithoutCellsGo) {
  const PageDocument page = PageDocument::parse(
      "<table><tr></tr><tr><td></td><td> &nbsp; </td></tr><tr><td>x</td></tr><tr>text "
      "only</tr></table>");
  EXPECT_EQ(rows_of_first_table(page), (table::TableRows{{"", ""}, {"x"}}));
}

TEST(TableToRows, HeaderOnlyTable) {
  const PageDocument page =
      PageDocument::parse("<table><tr><th>1. pád</th><th>2. pád</th></tr></table>");
  EXPECT_EQ(rows_of_first_table(page), (table::TableRows{{"1. pád", "2. pád"}}));
}

TEST(TableToRows, NoRows) {
  const PageDocument page = PageDocument::parse("<table><caption>nic</caption></table>");
  EXPECT_TRUE(rows_of_first_table(page).empty());
}

TEST(TableToRows, NestedTableGivesCombinedRowThenItsOwnRows) {
  const PageDocument page = PageDocument::parse(
      "<table><tr><th>head</th></tr>"
      "<tr><td>outer <table><tr><th>1. pád</th><td>pes</td></tr><tr><th>2. "
      "pád</th><td>psa</td></tr>"
      "</table></td><td>last</td></tr></table>");
  EXPECT_EQ(rows_of_first_table(page),
            (table::TableRows{
                {"head"},
                {"outer 1. pád pes 2. pád psa", "1. pád", "pes", "2. pád", "psa", "last"},
                {"1. pád", "pes"},
                {"2. pád", "psa"},
            }));
}

// ---- score ----

// The score of `rows`, read through the table choice. Table A holds three rows worth
// 4 and then `rows`; a rival worth exactly s + 4 comes before it and wins ties. A is
// chosen exactly when the score of `rows` is above s, so the score is the first even
// s at which the rival is chosen. -1 when none up to 64 is.
int score_through_choice(const table::TableRows& rows) {
  auto cell = [](const std::string& text) { return "<td>" + text + "</td>"; };
  std::string table_a =
      "<table><tr><td>3. osoba</td></tr><tr><td>2. osoba</td></tr><tr><td>x</td></tr>";
  for (const auto& row : rows) {
    table_a += "<tr>";
    for (const auto& text : row) table_a += cell(text);
    table_a += "</tr>";
  }
  table_a += "</table>";
  for (int s = 0; s <= 64; s += 2) {
    std::string rival = "<table><tr><td>2. pád</td></tr>";
    for (int i = 0; i < (s + 4) / 2 - 1; ++i) rival += "<tr><td>1. pád</td></tr>";
    rival += "<tr><td>x</td></tr></table>";
    const PageDocument page = PageDocument::parse(rival + table_a);
    const auto best = best_declension_rows(page.root().find_all("table"));
    if (!best || best->empty()) return -1;
    if (best->front() != std::vector<std::string>{"3. osoba"}) return s;
  }
  return -1;
}

struct ScoreCase {
  const char* label;
  table::TableRows rows;
  int expected;
};

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, CountsCellTokenPairs) {
  EXPECT_EQ(score_through_choice(GetParam().rows), GetParam().expected) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTest,
    ::testing::Values(ScoreCase{"no rows", {}, 0}, ScoreCase{"empty cells", {{"", ""}}, 0},
                      ScoreCase{"one token", {{"1. pád"}}, 2},
                      ScoreCase{"capitals", {{"1. PÁD"}}, 2},
                      ScoreCase{"mixed case", {{"Jednotné Číslo"}}, 2},
                      ScoreCase{"twice in one cell counts once", {{"1. pád 1. pád"}}, 2},
                      ScoreCase{"two tokens in one cell", {{"1. pád, 2. pád"}}, 4},
                      ScoreCase{"same token in two cells", {{"1. pád"}, {"x", "1. pád"}}, 4},
                      ScoreCase{"no word boundaries", {{"11. pád"}}, 2},
                      ScoreCase{"inside a longer heading", {{"Příčestí minulé"}}, 2},
                      ScoreCase{"no-break space does not match", {{"1.\u00A0pád"}}, 0},
                      ScoreCase{"decomposed accents do not match", {{"1. pa\u0301d"}}, 0},
                      ScoreCase{"ASCII look-alike does not match", {{"1. pad"}}, 0},
                      ScoreCase{"person and mood",
                                {{"1. osoba", "rozkazovací způsob"}, {"přechodník", "verbální"}},
                                8}),
    czt_test::CaseName());

// Every token is recognised in capitals too, through the Unicode lower-case mapping.
TEST(ScoreTokens, EachTokenInCapitalsScoresTwo) {
  const std::vector<std::string> capitals = {"1. PÁD",
                                             "2. PÁD",
                                             "3. PÁD",
                                             "4. PÁD",
                                             "5. PÁD",
                                             "6. PÁD",
                                             "7. PÁD",
                                             "JEDNOTNÉ ČÍSLO",
                                             "MNOŽNÉ ČÍSLO",
                                             "1. OSOBA",
                                             "2. OSOBA",
                                             "3. OSOBA",
                                             "ROZKAZOVACÍ ZPŮSOB",
                                             "PŘÍČESTÍ",
                                             "PŘECHODNÍK",
                                             "VERBÁLNÍ"};
  ASSERT_EQ(capitals.size(), kGrammarTokens.size());
  for (size_t i = 0; i < capitals.size(); ++i) {
    EXPECT_EQ(score_through_choice({{capitals[i]}}), 2) << capitals[i];
    EXPECT_EQ(score_through_choice({{std::string(kGrammarTokens[i])}}), 2) << kGrammarTokens[i];
  }
}

// ---- the choice ----

struct DeclensionCase {
  const char* label;
  const char* html;  // the table under test has id "t"
  bool expected;
};

class DeclensionTableTest : public ::testing::TestWithParam<DeclensionCase> {};

TEST_P(DeclensionTableTest, Decides) {
  const PageDocument page = PageDocument::parse(GetParam().html);
  const auto table = page.root().find_by_id("t");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(best_declension_rows({*table}).has_value(), GetParam().expected) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeclensionTableTest,
    ::testing::Values(
        DeclensionCase{"three rows two kinds",
                       "<table id=t><tr><td>1. pád</td></tr><tr><td>jednotné "
                       "číslo</td></tr><tr><td>x</td></tr></table>",
                       true},
        DeclensionCase{
            "two rows never",
            "<table id=t><tr><td>1. pád</td><td>2. pád</td><td>3. pád</td></tr>"
            "<tr><td>4. pád</td><td>jednotné číslo</td><td>množné číslo</td></tr></table>",
            false},
        DeclensionCase{
            "one kind only",
            "<table id=t><tr><td>1. pád</td></tr><tr><td>1. pád</td></tr><tr><td>1. PÁD</td></tr>"
            "<tr><td>1. pád</td></tr></table>",
            false},
        DeclensionCase{"two kinds in one cell",
                       "<table id=t><tr><td>1. pád / 2. "
                       "pád</td></tr><tr><td></td></tr><tr><td></td></tr></table>",
                       true},
        DeclensionCase{
            "no tokens",
            "<table id=t><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>", false},
        DeclensionCase{"rows without cells do not count",
                       "<table id=t><tr><td>1. pád</td><td>2. "
                       "pád</td></tr><tr></tr><tr><td>x</td></tr></table>",
                       false},
        DeclensionCase{"inside dalsiz",
                       "<div id=dalsiz><table id=t><tr><td>1. pád</td></tr><tr><td>2. pád</td></tr>"
                       "<tr><td>3. pád</td></tr></table></div>",
                       false},
        DeclensionCase{
            "deep inside dalsiz",
            "<div id=dalsiz><div><span><table id=t><tr><td>1. pád</td></tr><tr><td>2. pád</td></tr>"
            "<tr><td>3. pád</td></tr></table></span></div></div>",
            false},
        DeclensionCase{
            "dalsiz inside the table does not count",
            "<table id=t><tr><td>1. pád</td></tr><tr><td>2. pád</td></tr>"
            "<tr><td><table id=dalsiz><tr><td>3. pád</td></tr></table></td></tr></table>",
            true},
        DeclensionCase{"other id case does not count",
                       "<div id=Dalsiz><table id=t><tr><td>1. pád</td></tr><tr><td>2. pád</td></tr>"
                       "<tr><td>3. pád</td></tr></table></div>",
                       true}),
    czt_test::CaseName());

TEST(DeclensionTable, TableWhoseOwnIdIsDalsiz) {
  const PageDocument page = PageDocument::parse(
      "<table id=dalsiz><tr><td>1. pád</td></tr><tr><td>2. pád</td></tr><tr><td>3. "
      "pád</td></tr></table>");
  const auto tables = page.root().find_all("table");
  ASSERT_EQ(tables.size(), 1u);
  const auto best = best_declension_rows(tables);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(*best, (table::TableRows{{"1. pád"}, {"2. pád"}, {"3. pád"}}));
}

std::string declension_table(const std::string& first_cell, int extra_cases) {
  std::string html = "<table><tr><td>" + first_cell + "</td></tr><tr><td>1. pád</td></tr>";
  for (int i = 0; i < extra_cases; ++i)
    html += "<tr><td>" + std::to_string(i + 2) + ". pád</td></tr>";
  return html + "</table>";
}

std::optional<table::TableRows> best_of(const PageDocument& page) {
  return best_declension_rows(page.root().find_all("table"));
}

TEST(BestDeclensionRows, NothingWithoutTables) {
  EXPECT_FALSE(best_of(PageDocument::parse("<p>dělení: pes</p>")).has_value());
  EXPECT_FALSE(best_declension_rows({}).has_value());
}

// Which table of a page is chosen, named by its first cell ("" when none is).
struct ChoiceCase {
  const char* name;
  std::string html;
  std::string first_cell;
};

const ChoiceCase kChoiceCases[] = {
    {"nothing when no table qualifies",
     "<table><tr><td>1. pád</td><td>2. pád</td></tr></table>"
     "<table><tr><td>menu</td></tr><tr><td>a</td></tr><tr><td>b</td></tr></table>",
     ""},
    {"higher score wins", declension_table("first", 2) + declension_table("second", 4), "second"},
    {"tie goes to the earlier table", declension_table("first", 3) + declension_table("second", 3),
     "first"},
    {"table inside dalsiz is skipped",
     "<div id=dalsiz>" + declension_table("homonym", 6) + "</div>" + declension_table("main", 1),
     "main"},
};

class BestDeclensionRowsTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BestDeclensionRowsTest, ChoosesTheTable) {
  const PageDocument page = PageDocument::parse(GetParam().html);
  const auto best = best_of(page);
  EXPECT_EQ(best ? best->front().front() : "", GetParam().first_cell);
}

INSTANTIATE_TEST_SUITE_P(Cases, BestDeclensionRowsTest, ::testing::ValuesIn(kChoiceCases),
                         czt_test::CaseName());

TEST(BestDeclensionRows, NestedTableChosenAsTheOuterOne) {
  const PageDocument page =
      PageDocument::parse("<table><tr><td>wrapper</td></tr><tr><td>" +
                          declension_table("inner", 2) + "</td></tr></table>");
  const auto best = best_of(page);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(*best, (table::TableRows{
                       {"wrapper"},
                       {"inner 1. pád 2. pád 3. pád", "inner", "1. pád", "2. pád", "3. pád"},
                       {"inner"},
                       {"1. pád"},
                       {"2. pád"},
                       {"3. pád"},
                   }));
}

TEST(BestDeclensionRows, OrderOfTheGivenListDecidesTies) {
  const PageDocument page =
      PageDocument::parse(declension_table("first", 3) + declension_table("second", 3));
  auto tables = page.root().find_all("table");
  std::swap(tables[0], tables[1]);
  const auto best = best_declension_rows(tables);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->front().front(), "second");
}

}  // namespace
}  // namespace reader
