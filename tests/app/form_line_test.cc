#include "app/form_line.h"

#include <gtest/gtest.h>

#include "test_helpers.h"
#include "view/grid_limits.h"

namespace app {
namespace {

struct GenderCase {
  const char* name;
  const char* site;
  const char* shown;
};

class GenderName : public ::testing::TestWithParam<GenderCase> {};

TEST_P(GenderName, InJapaneseElseAsWritten) {
  EXPECT_EQ(gender_name(GetParam().site), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GenderName,
    ::testing::Values(GenderCase{"masculine_animate", "m. živ.", "男性名詞・活動体"},
                      GenderCase{"masculine_inanimate", "m. neživ.", "男性名詞・不活動体"},
                      GenderCase{"masculine", "m.", "男性名詞"},
                      GenderCase{"feminine", "ž.", "女性名詞"},
                      GenderCase{"neuter", "s.", "中性名詞"},
                      GenderCase{"plural_only", "pomn.", "複数形のみの名詞"},
                      GenderCase{"feminine_plural_only", "ž., pomn.", "女性名詞・複数形のみ"},
                      GenderCase{"plural_only_first", "pomn., s.", "中性名詞・複数形のみ"},
                      GenderCase{"spaces_normalised", " m.\u00A0 neživ. ", "男性名詞・不活動体"},
                      GenderCase{"unknown_as_written", "m./ž.", "m./ž."},
                      GenderCase{"unknown_part_keeps_the_whole", "ž., hovor.", "ž., hovor."},
                      GenderCase{"two_genders_as_written", "m. živ., ž.", "m. živ., ž."},
                      GenderCase{"no_space_is_another_value", "m.neživ.", "m.neživ."},
                      GenderCase{"none", "", ""}),
    czt_test::CaseName());

TEST(FormLine, WhichFormThenTheGender) {
  EXPECT_EQ(form_line("potok：単数 １格・主格", "m. neživ."),
            "potok：単数 １格・主格　男性名詞・不活動体");
  EXPECT_EQ(form_line("potok：単数 １格・主格", ""), "potok：単数 １格・主格");
  EXPECT_EQ(form_line("", "ž."), "女性名詞");
  EXPECT_EQ(form_line("", ""), "");
}

const table::TableRows kVerb = {
    {"", "jednotné číslo", "množné číslo"},
    {"3. osoba", "patří", "patří"},
    {"rozkazovací způsob", "patř", "patřme, patřte"},
};

struct WhichFormCase {
  const char* name;
  const char* word;
  const char* base_form;
  const char* text;
};

class WhichFormText : public ::testing::TestWithParam<WhichFormCase> {};

TEST_P(WhichFormText, WhereTheWordStandsElseThatItIsNotThere) {
  const WhichFormCase& c = GetParam();
  EXPECT_EQ(
      which_form_text(table::build_model(kVerb, c.word, view::kGridLimits), c.word, c.base_form),
      c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Words, WhichFormText,
    ::testing::Values(
        WhichFormCase{"a_form", "patřte", "pa-třit", "patřte：命令形 複数"},
        // The site answered with another entry's table.
        WhichFormCase{"not_in_the_table", "velky", "pa-třit", "velky：この表にはありません"},
        WhichFormCase{"typed_as_written", " Velky\u00A0", "pa-třit", "Velky：この表にはありません"},
        WhichFormCase{"only_a_header", "osoba", "pa-třit", "osoba：この表にはありません"},
        WhichFormCase{"no_base_form", "velky", "", "velky：この表にはありません"},
        // An infinitive is no form of its conjugation table.
        WhichFormCase{"the_base_form", "patřit", "pa-třit", ""},
        WhichFormCase{"the_base_form_in_capitals", "PATŘIT", "pa-třit", ""},
        // A reflexive verb's particle belongs to the base form the site gives alone.
        WhichFormCase{"reflexive_se", "patřit se", "pa-třit", ""},
        WhichFormCase{"reflexive_si", "Patřit  si", "pa-třit", ""},
        WhichFormCase{"reflexive_in_the_base_form", "patřit se", "pa-třit se", ""},
        WhichFormCase{"particle_of_another_verb", "vrátit se", "pa-třit",
                      "vrátit se：この表にはありません"},
        WhichFormCase{"no_particle", "patřit sem", "pa-třit", "patřit sem：この表にはありません"},
        WhichFormCase{"particle_alone", "se", "pa-třit", "se：この表にはありません"},
        WhichFormCase{"empty_query", "", "pa-třit", ""}),
    czt_test::CaseName());

TEST(WhichFormText, NothingWithoutATable) { EXPECT_EQ(which_form_text({}, "velky", "velký"), ""); }

}  // namespace
}  // namespace app
