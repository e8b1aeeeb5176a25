#include "text/one_line.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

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

struct CutLineCase {
  const char* name;
  std::string in;
  size_t max_chars;
  std::string out;
};

class CutLine : public testing::TestWithParam<CutLineCase> {};

TEST_P(CutLine, OneLineOfAtMostTheCharactersAsked) {
  EXPECT_EQ(cut_line(GetParam().in, GetParam().max_chars), GetParam().out) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CutLine,
    testing::Values(CutLineCase{"short text stays", "žena", 10, "žena"},
                    CutLineCase{"exactly the limit stays", "žena", 4, "žena"},
                    CutLineCase{"one past the limit is cut", "ženy!", 4, "žen…"},
                    CutLineCase{"characters, not bytes", "日本語のテキスト", 4, "日本語…"},
                    CutLineCase{"breaks become spaces before the count", "a\nb\u2028c\td", 5,
                                "a b …"},
                    CutLineCase{"bytes that are not UTF-8 become U+FFFD",
                                "a\xff"
                                "b",
                                10, "a\ufffdb"},
                    CutLineCase{"a cut-off sequence at the end", "ab\xe6\x97", 10, "ab\ufffd"},
                    CutLineCase{"a limit of one keeps only the mark", "ab", 1, "…"},
                    CutLineCase{"a limit of nothing", "ab", 0, ""},
                    CutLineCase{"empty", "", 5, ""}));

TEST(CutLine, AFloodIsCutToTheLimitAndOneLine) {
  std::string flood;
  for (int i = 0; i < 5000; ++i) flood += "エラー\n";
  const std::string cut = cut_line(flood + std::string(1 << 20, 'x'), 80);
  EXPECT_EQ(cut.find('\n'), std::string::npos);
  EXPECT_EQ(char_count(cut), 80u);
  EXPECT_TRUE(cut.ends_with(kCutMark));
  EXPECT_TRUE(cut.starts_with("エラー エラー "));
}

}  // namespace
}  // namespace text
