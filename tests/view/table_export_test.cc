#include "view/table_export.h"

#include <gtest/gtest.h>

#include <string>

namespace view {
namespace {

const reader::TableRows kNoun = {
    {"pád", "jednotné číslo", "množné číslo"},
    {"1. pád", "potok", "potoky"},
    {"2. pád", "potoka", ""},
};

TEST(TableAsTsv, EveryShownRowAsShown) {
  EXPECT_EQ(table_as_tsv(build_display_model(kNoun, "potok")),
            "pád\tjednotné číslo(単数)\tmnožné číslo(複数)\n"
            "1. pád(１格・主格)\tpotok\tpotoky\n"
            "2. pád(２格・生格)\tpotoka\t\n");
  // Short rows padded, long ones cut, as the grid shows them; rows past the grid's
  // last are left out.
  reader::TableRows rows(kMaxRows + 3, {"a"});
  rows[0] = {"a", "b", "c", "d"};
  const std::string tsv = table_as_tsv(build_display_model(rows, ""));
  EXPECT_EQ(line_count(tsv), static_cast<size_t>(kMaxRows));
  EXPECT_EQ(tsv.substr(0, 8), "a\tb\tc\na\t");
  EXPECT_EQ(table_as_tsv({}), "");
}

TEST(TableAsTsv, TabsAndLineBreaksInACellBecomeSpaces) {
  const reader::TableRows rows = {{"a\tb", "c\nd", "e\r\nf"}};
  EXPECT_EQ(table_as_tsv(build_display_model(rows, "")), "a b\tc d\te  f\n");
}

// Characters that other programs take for a line's end: none may split a row.
TEST(TableAsTsv, EveryLineSeparatorInACellBecomesASpace) {
  const reader::TableRows rows = {{"a\u0085b", "c\u2028d", "e\u2029f"}, {"g\vh", "i\fj", "k\u2028\u2029l"}};
  const std::vector<DisplayRow> model = build_display_model(rows, "");
  EXPECT_EQ(table_as_tsv(model), "a b\tc d\te f\ng h\ti j\tk  l\n");
  // A letter that merely shares a byte with a separator stays ("ą" is C4 85, "⁨" E2 81 A8).
  EXPECT_EQ(table_as_tsv(build_display_model({{"\u0105", "\u2068x", "\u0128"}}, "")), "\u0105\t\u2068x\t\u0128\n");
}

TEST(FlashcardLines, EveryLineSeparatorInACellBecomesASpace) {
  const reader::TableRows rows = {{"", "jednotné číslo", ""}, {"budoucí\u2029čas", "a\u0085b\vc", ""}};
  EXPECT_EQ(flashcard_lines(build_display_model(rows, ""), "x\u2028y\fz"), "a b c\tx y z: budoucí čas 単数\n");
}

// A cell that a spreadsheet would take for a formula.
struct FormulaCase {
  const char* name;
  const char* cell;
  const char* copied;  // the cell as the tab-separated copy holds it
};

class FormulaCells : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaCells, StartWithAnApostropheInTheTableCopy) {
  const FormulaCase& c = GetParam();
  EXPECT_EQ(table_as_tsv(build_display_model({{c.cell, "x", c.cell}}, "")),
            std::string(c.copied) + "\tx\t" + c.copied + "\n");
}

TEST_P(FormulaCells, StartWithAnApostropheInTheFlashcardLines) {
  const FormulaCase& c = GetParam();
  // The form begins its line; the second field begins with the base form, or with
  // the place when there is none.
  EXPECT_EQ(flashcard_lines(build_display_model({{"", "", ""}, {"", c.cell, ""}}, "nést"), "nést"),
            std::string(c.copied) + "\tnést\n");
  EXPECT_EQ(flashcard_lines(build_display_model({{"", c.cell, ""}, {"", "nes", ""}}, ""), ""),
            std::string("nes\t") + c.copied + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FormulaCells,
    ::testing::Values(FormulaCase{"equals", "=HYPERLINK(\"http://x.example/\",\"a\")",
                                  "'=HYPERLINK(\"http://x.example/\",\"a\")"},
                      FormulaCase{"plus", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
                      FormulaCase{"minus", "-2+3", "'-2+3"},
                      FormulaCase{"at", "@SUM(A1)", "'@SUM(A1)"},
                      FormulaCase{"after_white_space", " \u3000=1+1", "'=1+1"},
                      FormulaCase{"sign_inside", "a=b-c", "a=b-c"},
                      FormulaCase{"apostrophe_already", "'=1", "'=1"},
                      FormulaCase{"full_width_sign", "\uFF1D1", "\uFF1D1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlashcardLines, ABaseFormThatCouldStartAFormulaStartsWithAnApostrophe) {
  const std::vector<DisplayRow> model = build_display_model({{"", "jednotné číslo", ""}, {"", "nes", ""}}, "");
  EXPECT_EQ(flashcard_lines(model, "=1+1"), "nes\t'=1+1: 単数\n");
  EXPECT_EQ(flashcard_lines(model, "@x"), "nes\t'@x: 単数\n");
  EXPECT_EQ(flashcard_lines(model, "-ne-st"), "nes\tnest: 単数\n");  // hyphenation marks go first
}

struct CardsCase {
  const char* name;
  reader::TableRows rows;
  const char* base_form;
  const char* lines;
};

class FlashcardLines : public ::testing::TestWithParam<CardsCase> {};

TEST_P(FlashcardLines, OneLinePerForm) {
  const CardsCase& c = GetParam();
  EXPECT_EQ(flashcard_lines(build_display_model(c.rows, ""), c.base_form), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FlashcardLines,
    ::testing::Values(
        CardsCase{"noun_without_hyphenation_marks_empty_cells_skipped", kNoun, "po-tok",
                  "potok\tpotok: 単数 １格・主格\npotoky\tpotok: 複数 １格・主格\npotoka\tpotok: 単数 ２格・生格\n"},
        CardsCase{"verb_person_first",
                  {{"", "jednotné číslo", "množné číslo"}, {"3. osoba", "patří", "patří"}},
                  "pa-třit",
                  "patří\tpatřit: 3人称 単数\npatří\tpatřit: 3人称 複数\n"},
        CardsCase{"no_base_form", {{"", "jednotné číslo", ""}, {"rozkazovací způsob", "nes", ""}}, "",
                  "nes\t命令形 単数\n"},
        CardsCase{"no_headers", {{"", "", ""}, {"", "nes", ""}}, "nést", "nes\tnést\n"},
        CardsCase{"line_break_in_a_cell", {{"", "x\ny", ""}, {"a\tb", "c\nd", ""}}, "",
                  "c d\ta b x y\n"},
        CardsCase{"headers_only", {{"pád", "jednotné číslo", "množné číslo"}}, "po-tok", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace view

namespace view {
namespace {

TEST(FlashcardMeaning, FollowsAsTheThirdFieldOnOneLine) {
  EXPECT_EQ(flashcard_lines(build_display_model(kNoun, ""), "po-tok", "小川・流れ（brook,\tcreek\nstream）"),
            "potok\tpotok: 単数 １格・主格\t小川・流れ（brook, creek stream）\n"
            "potoky\tpotok: 複数 １格・主格\t小川・流れ（brook, creek stream）\n"
            "potoka\tpotok: 単数 ２格・生格\t小川・流れ（brook, creek stream）\n");
}

}  // namespace
}  // namespace view
