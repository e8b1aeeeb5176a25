#include "app/notebook_filter.h"

#include <gtest/gtest.h>

#include "test_helpers.h"

namespace app {
namespace {

struct FilterCase {
  const char* name;
  const char* filter;
  bool matches;
};

class MatchesFilter : public ::testing::TestWithParam<FilterCase> {};

// One saved line: a word with marks, its base form as the lemma line shows it, and a
// meaning in two scripts.
const notebook::SavedLine kMesto{1, "města", "měs-to", "町・都市（town, city）", 0};

TEST_P(MatchesFilter, WordBaseFormOrMeaningWithAndWithoutMarksInAnyCase) {
  EXPECT_EQ(matches_filter(kMesto, GetParam().filter), GetParam().matches) << GetParam().filter;
}

INSTANTIATE_TEST_SUITE_P(Filters, MatchesFilter,
                         ::testing::Values(FilterCase{"none", "", true},
                                           FilterCase{"blanks_alone", " \u3000", true},
                                           FilterCase{"with_marks", "měst", true},
                                           FilterCase{"without_marks", "mest", true},
                                           FilterCase{"capitals_without_marks", "MESTA", true},
                                           FilterCase{"capitals_with_marks", "MĚSTA", true},
                                           FilterCase{"blanks_around", " mest ", true},
                                           // Across the hyphenation mark of the base form.
                                           FilterCase{"base_form_whole", "mesto", true},
                                           FilterCase{"meaning_english", "CITY", true},
                                           FilterCase{"meaning_japanese", "都市", true},
                                           // A mark typed is a mark meant: "é" is not "ě".
                                           FilterCase{"another_mark", "mést", false},
                                           FilterCase{"a_mark_the_word_lacks", "městá", false},
                                           FilterCase{"another_word", "most", false}),
                         czt_test::CaseName());

TEST(MatchesFilter, AMarkedLetterInTheFilterNeedsItsMark) {
  const notebook::SavedLine unmarked{2, "mesto", "", "", 0};
  EXPECT_TRUE(matches_filter(unmarked, "mest"));
  EXPECT_FALSE(matches_filter(unmarked, "měst"));
}

}  // namespace
}  // namespace app
