#include "text/one_line.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

struct OneLineCase {
  const char* name;
  std::string in;
  std::string out;
};

class OneLine : public testing::TestWithParam<OneLineCase> {};

TEST_P(OneLine, EachBreakBecomesOneSpaceAndNothingElseChanges) {
  EXPECT_EQ(one_line(GetParam().in), GetParam().out) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneLine,
    testing::Values(
        OneLineCase{"plain text", "žena  ženy", "žena  ženy"},
        OneLineCase{"tab and line feed", "a\tb\nc\r\nd", "a b c  d"},
        OneLineCase{"every C0 control and DEL", std::string("a\0b\x01\x1f\x7f", 6), "a b   "},
        OneLineCase{"NEL and the other C1 controls", "a\u0085b\u0080c\u009fd", "a b c d"},
        OneLineCase{"line and paragraph separators", "a\u2028b\u2029c", "a b c"},
        OneLineCase{"neighbours of the separators stay", "\u00a0\u00a9\u2027\u202a",
                    "\u00a0\u00a9\u2027\u202a"},
        OneLineCase{"a cut-off sequence at the end stays", "a\xc2", "a\xc2"},
        OneLineCase{"empty", "", ""}));

}  // namespace
}  // namespace text
