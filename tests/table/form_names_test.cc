#include "table/form_names.h"

#include <gtest/gtest.h>

#include "table/table_export.h"

#include <string>

#include "test_helpers.h"

namespace table {
namespace {

const TableRows kNoun = {
    {"pád", "jednotné číslo", "množné číslo"},
    {"1. pád", "potok", "potoky"},
    {"2. pád", "potoka", "potoků"},
    {"3. pád", "potoku", "potokům"},
    {"4. pád", "potok", "potoky"},
    {"5. pád", "potoku", "potoky"},
    {"6. pád", "potoku", "potocích"},
    {"7. pád", "potokem", "potoky"},
};

const TableRows kZena = {
    {"pád", "jednotné číslo", "množné číslo"},
    {"1. pád", "žena", "ženy"},
    {"2. pád", "ženy", "žen"},
    {"4. pád", "ženu", "ženy"},
};

const TableRows kVerb = {
    {"", "jednotné číslo", "množné číslo"},
    {"1. osoba", "nesu", "neseme"},
    {"3. osoba", "patří", "patří"},
    {"rozkazovací způsob", "nes", "nesme, neste"},
    {"příčestí činné", "nesl, nesla, neslo", "nesli"},
    {"budoucí čas", "budu jet", ""},
    {"přechodník minulý, m.", "nesl", ""},
};

struct WhichFormCase {
  const char* name;
  const TableRows* rows;
  const char* word;
  const char* line;
};

class WhichFormLine : public ::testing::TestWithParam<WhichFormCase> {};

TEST_P(WhichFormLine, NamesEveryHighlightedForm) {
  const WhichFormCase& c = GetParam();
  const TableRows rows = c.rows ? *c.rows : TableRows{};
  EXPECT_EQ(which_form_line(build_model(rows, c.word, kCardLimits), c.word), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WhichFormLine,
    ::testing::Values(
        WhichFormCase{"one_case", &kNoun, "potoka", "potoka：単数 ２格・生格"},
        WhichFormCase{"two_cases_one_number", &kNoun, "potok",
                      "potok：単数 １格・主格／４格・対格"},
        WhichFormCase{"four_cases", &kNoun, "potoky",
                      "potoky：複数 １格・主格／４格・対格／５格・呼格／７格・造格"},
        WhichFormCase{"three_cases", &kNoun, "potoku",
                      "potoku：単数 ３格・与格／５格・呼格／６格・前置格"},
        WhichFormCase{"both_numbers_in_column_order", &kZena, "ženy",
                      "ženy：単数 ２格・生格、複数 １格・主格／４格・対格"},
        WhichFormCase{"typed_as_written", &kNoun, " Potoků ", "Potoků：複数 ２格・生格"},
        WhichFormCase{"person_before_number", &kVerb, "patří", "patří：3人称 単数／複数"},
        WhichFormCase{"one_of_several_forms_in_a_cell", &kVerb, "neste", "neste：命令形 複数"},
        WhichFormCase{"rows_in_table_order", &kVerb, "nesl",
                      "nesl：能動分詞・過去形 単数、副動詞過去男性形"},
        WhichFormCase{"unglossed_header_as_shown", &kVerb, "jet", "jet：budoucí čas"},
        WhichFormCase{"nothing_highlighted", &kNoun, "pes", ""},
        WhichFormCase{"only_a_header_highlighted", &kNoun, "číslo", ""},
        WhichFormCase{"empty_query", &kNoun, "", ""},
        WhichFormCase{"no_table", nullptr, "potok", ""}),
    czt_test::CaseName());

TEST(WhichFormLine, EmptyHeadersLeaveTheOtherName) {
  const TableRows rows = {{"", "", "množné číslo"}, {"1. pád", "a", "a"}, {"", "a", ""}};
  EXPECT_EQ(which_form_line(build_model(rows, "a", kCardLimits), "a"),
            "a：１格・主格、複数 １格・主格");
  // A form under two empty headers has no place to name.
  EXPECT_EQ(which_form_line(build_model({{"", "", ""}, {"", "a", ""}}, "a", kCardLimits), "a"), "");
}

struct HeaderCase {
  const char* name;
  const char* cell;  // the header's text on the page
  const char* header;
};

class HeaderName : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderName, GlossesElseTheText) {
  const Model model = build_model({{GetParam().cell}}, "", kCardLimits);
  EXPECT_EQ(header_name(model[0][0]), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderName,
    ::testing::Values(HeaderCase{"case", "1. pád", "１格・主格"},
                      HeaderCase{"number", "jednotné číslo", "単数"},
                      HeaderCase{"two_glosses", "jednotné číslo, množné číslo", "単数・複数"},
                      HeaderCase{"two_glosses_in_the_order_they_stand", "1. osoba, jednotné číslo",
                                 "1人称・単数"},
                      HeaderCase{"no_gloss", "budoucí čas", "budoucí čas"},
                      HeaderCase{"brackets_without_a_gloss", "pád (ve větě)", "pád (ve větě)"},
                      HeaderCase{"gloss_written_in_the_page", "x(単数)", "x(単数)"},
                      HeaderCase{"gloss_not_closed", "x(単数", "x(単数"},
                      HeaderCase{"empty", "", ""}),
    czt_test::CaseName());

// The order of a place's names follows the kinds of the header's terms, whatever
// its text looks like.
TEST(PlaceName, ACaseIsKnownByItsKindNotByItsText) {
  const auto model = build_model(
      {{"", "jednotné číslo", "množné číslo"}, {"čas 格", "a", "c"}, {"2. pád", "b", ""}}, "",
      kCardLimits);
  EXPECT_EQ(place_name(model, 1, 1), "čas 格 単数");
  EXPECT_EQ(place_name(model, 2, 1), "単数 ２格・生格");
}

TEST(HoldsForm, OnlyAFormOutsideTheHeaders) {
  EXPECT_TRUE(holds_form(build_model(kNoun, "potoka", kCardLimits)));
  EXPECT_FALSE(holds_form(build_model(kNoun, "číslo", kCardLimits)));  // a header only
  EXPECT_FALSE(holds_form(build_model(kNoun, "pes", kCardLimits)));
  EXPECT_FALSE(holds_form(build_model(kNoun, "", kCardLimits)));
  EXPECT_FALSE(holds_form({}));
  // A form under two empty headers is held, though it has no place to name.
  EXPECT_TRUE(holds_form(build_model({{"", "", ""}, {"", "a", ""}}, "a", kCardLimits)));
}

TEST(PlaceName, NumberBeforeCaseAndPersonBeforeNumber) {
  const auto noun = build_model(kNoun, "", kCardLimits);
  const auto verb = build_model(kVerb, "", kCardLimits);
  EXPECT_EQ(place_name(noun, 2, 1), "単数 ２格・生格");
  EXPECT_EQ(place_name(noun, 7, 2), "複数 ７格・造格");
  EXPECT_EQ(place_name(verb, 1, 2), "1人称 複数");
  EXPECT_EQ(place_name(verb, 4, 1), "能動分詞・過去形 単数");
  // A verb's row with a single form has no number; a case row keeps it.
  EXPECT_EQ(place_name(verb, 6, 1), "副動詞過去男性形");
  EXPECT_EQ(place_name(verb, 5, 1), "budoucí čas");
  EXPECT_EQ(
      place_name(build_model({{"", "", "množné číslo"}, {"2. pád", "", "kalhot"}}, "", kCardLimits),
                 1, 2),
      "複数 ２格・生格");
}

}  // namespace
}  // namespace table
