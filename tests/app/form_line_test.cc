#include "app/form_line.h"

#include <gtest/gtest.h>

#include "test_helpers.h"

namespace app {
namespace {

struct GenderCase {
  const char* name;
  const char* site;
  const char* shown;
};

class GenderName : public ::testing::TestWithParam<GenderCase> {};

TEST_P(GenderName, InJapaneseElseAsWritten) { EXPECT_EQ(gender_name(GetParam().site), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Values, GenderName,
    ::testing::Values(GenderCase{"masculine_animate", "m. živ.", "男性名詞・活動体"},
                      GenderCase{"masculine_inanimate", "m. neživ.", "男性名詞・不活動体"},
                      GenderCase{"masculine", "m.", "男性名詞"}, GenderCase{"feminine", "ž.", "女性名詞"},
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
  EXPECT_EQ(form_line("potok：単数 １格・主格", "m. neživ."), "potok：単数 １格・主格　男性名詞・不活動体");
  EXPECT_EQ(form_line("potok：単数 １格・主格", ""), "potok：単数 １格・主格");
  EXPECT_EQ(form_line("", "ž."), "女性名詞");
  EXPECT_EQ(form_line("", ""), "");
}

}  // namespace
}  // namespace app
