#include "reader/gender.h"

#include <gtest/gtest.h>

#include "test_helpers.h"

namespace reader {
namespace {

struct GenderCase {
  const char* name;
  const char* site;
  std::optional<NounGender> read;
};

bool operator==(const NounGender& a, const NounGender& b) {
  return a.gender == b.gender && a.plural_only == b.plural_only;
}

class ReadGender : public ::testing::TestWithParam<GenderCase> {};

TEST_P(ReadGender, TheSitesAbbreviations) {
  const std::optional<NounGender> read = read_gender(GetParam().site);
  ASSERT_EQ(read.has_value(), GetParam().read.has_value());
  if (read) {
    EXPECT_TRUE(*read == *GetParam().read);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadGender,
    ::testing::Values(
        GenderCase{"masculine_animate", "m. živ.", NounGender{Gender::kMasculineAnimate, false}},
        GenderCase{"masculine_inanimate", "m. neživ.",
                   NounGender{Gender::kMasculineInanimate, false}},
        GenderCase{"masculine", "m.", NounGender{Gender::kMasculine, false}},
        GenderCase{"feminine", "ž.", NounGender{Gender::kFeminine, false}},
        GenderCase{"neuter", "s.", NounGender{Gender::kNeuter, false}},
        GenderCase{"plural_only", "pomn.", NounGender{std::nullopt, true}},
        GenderCase{"feminine_plural_only", "ž., pomn.", NounGender{Gender::kFeminine, true}},
        GenderCase{"plural_only_first", "pomn., s.", NounGender{Gender::kNeuter, true}},
        GenderCase{"white_space_inside_and_around", " m.\u00A0 \nneživ. ,pomn. ",
                   NounGender{Gender::kMasculineInanimate, true}},
        GenderCase{"unknown", "m./ž.", std::nullopt},
        GenderCase{"unknown_part", "ž., hovor.", std::nullopt},
        GenderCase{"two_genders", "m. živ., ž.", std::nullopt},
        GenderCase{"plural_only_twice", "pomn., pomn.", std::nullopt},
        GenderCase{"empty_part", "ž.,", std::nullopt},
        GenderCase{"no_space", "m.neživ.", std::nullopt},
        GenderCase{"capitals", "Ž.", std::nullopt}, GenderCase{"none", "", std::nullopt},
        GenderCase{"white_space_only", " \u00A0", std::nullopt}),
    czt_test::CaseName());

TEST(PageGender, NamedWhenNotBlankWithTheGenderWhenOneIsRead) {
  struct Case {
    const char* site;
    bool named;
    std::optional<Gender> gender;
  };
  for (const Case& c : {Case{"m. neživ.", true, Gender::kMasculineInanimate},
                        Case{"ž., pomn.", true, Gender::kFeminine}, Case{"pomn.", true, {}},
                        Case{"m./ž.", true, {}}, Case{" \u00A0", false, {}}, Case{"", false, {}}}) {
    const table::PageGender g = page_gender(c.site);
    EXPECT_EQ(g.named, c.named) << c.site;
    EXPECT_EQ(g.gender, c.gender) << c.site;
  }
}

}  // namespace
}  // namespace reader
