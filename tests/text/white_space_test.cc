#include "text/white_space.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace text {
namespace {

struct TrimCase {
  const char* name;
  std::string input;
  std::string trimmed;
};

class TrimWhiteSpaceTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimWhiteSpaceTest, RemovesUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_white_space(GetParam().input), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TrimWhiteSpaceTest,
    ::testing::Values(TrimCase{"Empty", "", ""}, TrimCase{"OnlySpaces", " \t\r\n ", ""},
                      TrimCase{"AsciiSpaces", "  pes\t\n", "pes"},
                      TrimCase{"InnerSpacesStay", " a  b ", "a  b"},
                      TrimCase{"NoBreakSpace", "\u00A0žena\u00A0", "žena"},
                      TrimCase{"IdeographicSpace", "\u3000犬\u3000", "犬"},
                      TrimCase{"ThinAndNarrowNoBreak", "\u2009a\u202F", "a"},
                      TrimCase{"LineAndParagraphSeparators", "\u2028a\u2029", "a"},
                      TrimCase{"NextLineAndOghamSpace", "\u0085a\u1680", "a"},
                      TrimCase{"VerticalTabAndFormFeed", "\v\fa\f\v", "a"},
                      // Not White_Space in Unicode, though often taken for it.
                      TrimCase{"ZeroWidthSpaceStays", "\u200Ba\u200B", "\u200Ba\u200B"},
                      TrimCase{"ByteOrderMarkStays", "\uFEFFa", "\uFEFFa"},
                      TrimCase{"InformationSeparatorsStay",
                               "\x1F"
                               "a\x1C",
                               "\x1F"
                               "a\x1C"},
                      TrimCase{"OnlyAMultiByteSpace", "\u3000", ""},
                      // An ill-formed sequence is not white space, even one that starts like one.
                      TrimCase{"IllFormedEndStops", " a \xE3\x80", "a \xE3\x80"},
                      TrimCase{"IllFormedStartStops", "\xA0 a ", "\xA0 a"},
                      TrimCase{"FourByteCharacterAtEnd", " \U0001F600 ", "\U0001F600"}),
    czt_test::CaseName());

TEST(WhiteSpace, IsUnicodeWhiteSpaceProperty) {
  for (UChar32 c : {0x09, 0x0A, 0x0D, 0x20, 0x85, 0xA0, 0x2000, 0x200A, 0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(is_white_space(c)) << std::hex << c;
  }
  for (UChar32 c : {0x00, 0x1F, 0x41, 0x200B, 0x2060, 0xFEFF, 0x1F600}) {
    EXPECT_FALSE(is_white_space(c)) << std::hex << c;
  }
}

TEST(TrimAsciiWhiteSpace, RemovesOnlyProtocolWhiteSpace) {
  EXPECT_EQ(trim_ascii_white_space(" \t utf-8\r\n"), "utf-8");
  EXPECT_EQ(trim_ascii_white_space(" \t\r\n"), "");
  EXPECT_EQ(trim_ascii_white_space("\u00A0utf-8\u00A0"), "\u00A0utf-8\u00A0");
  EXPECT_EQ(trim_ascii_white_space("\va\f"), "\va\f");
}

}  // namespace
}  // namespace text
