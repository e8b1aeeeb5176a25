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
