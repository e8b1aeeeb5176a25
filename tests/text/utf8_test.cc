#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_helpers.h"

namespace text {
namespace {

// U+FFFD in UTF-8, short for the tables below.
const std::string R(kReplacementCharacter);

struct RepairCase {
  const char* name;
  std::string input;
  std::string repaired;  // what repaired_utf8 gives
  size_t chars;          // what char_count gives
};

class Utf8RepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Utf8RepairTest, EachIllFormedSubpartIsOneReplacementCharacter) {
  const RepairCase& c = GetParam();
  EXPECT_EQ(repaired_utf8(c.input), c.repaired);
  EXPECT_EQ(is_valid_utf8(c.input), c.input == c.repaired);
  EXPECT_EQ(char_count(c.input), c.chars);
  // The repair keeps the count: one U+FFFD for each subpart.
  EXPECT_EQ(char_count(c.repaired), c.chars);
  EXPECT_TRUE(is_valid_utf8(c.repaired));
  // Code points: one per character, and back to UTF-8 as the repair writes it.
  const std::u32string code_points = to_utf32(c.input);
  EXPECT_EQ(code_points.size(), c.chars);
  EXPECT_EQ(to_utf8(code_points), c.repaired);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Utf8RepairTest,
    ::testing::Values(RepairCase{"Empty", "", "", 0}, RepairCase{"Ascii", "abc", "abc", 3},
                      RepairCase{"Czech", "žluť", "žluť", 4},
                      RepairCase{"Japanese", "１格・主格", "１格・主格", 5},
                      RepairCase{"OutsideTheBmp", "\U0001F600a", "\U0001F600a", 2},
                      RepairCase{"NulIsWellFormed", std::string("a\0b", 3), std::string("a\0b", 3),
                                 3},
                      RepairCase{"StrayByte",
                                 "a\xFF"
                                 "b",
                                 "a" + R + "b", 3},
                      RepairCase{"LoneContinuation", "\x80", R, 1},
                      RepairCase{"TwoContinuations", "\x80\x80", R + R, 2},
                      RepairCase{"TruncatedAtEnd", "ko\xC4", "ko" + R, 3},
                      // A cut three-byte sequence is one U+FFFD, and the next character survives.
                      RepairCase{"TruncatedInMiddle", "\xE2\x82x", R + "x", 2},
                      RepairCase{"TruncatedFourByte",
                                 "\xF0\x9F\x98"
                                 "a",
                                 R + "a", 2},
                      RepairCase{"OverlongSlash", "\xC0\xAF", R + R, 2},
                      RepairCase{"OverlongThreeByte", "\xE0\x80\xAF", R + R + R, 3},
                      RepairCase{"Surrogate", "\xED\xA0\x80", R + R + R, 3},
                      RepairCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", R + R + R + R, 4},
                      RepairCase{"ReplacementCharacterItself", R, R, 1}),
    czt_test::CaseName());

TEST(Utf8Repair, CleanInputIsNotCopied) {
  std::string out = "untouched";
  EXPECT_FALSE(repair_utf8("žena", out));
  EXPECT_EQ(out, "untouched");
}

TEST(Utf8Repair, NulBytesAreReplacedOnlyWhenAsked) {
  const std::string with_nul("ko\0cka", 6);
  std::string out;
  EXPECT_FALSE(repair_utf8(with_nul, out, NulBytes::kKeep));
  ASSERT_TRUE(repair_utf8(with_nul, out, NulBytes::kReplace));
  EXPECT_EQ(out, "ko" + R + "cka");
  ASSERT_TRUE(repair_utf8(std::string("\0\xFF", 2), out, NulBytes::kReplace));
  EXPECT_EQ(out, R + R);
}

struct PrefixCase {
  std::string input;
  size_t n;
  std::string prefix;
};

TEST(Utf8FirstChars, CutsAfterWholeCharacters) {
  const std::vector<PrefixCase> cases = {
      {"", 3, ""},
      {"abc", 0, ""},
      {"abc", 2, "ab"},
      {"abc", 9, "abc"},
      {"žluťoučký", 4, "žluť"},
      {"\U0001F600\U0001F600", 1, "\U0001F600"},
      {"a\xE2\x82x", 2, "a\xE2\x82"},  // the cut sequence is one character
  };
  for (const PrefixCase& c : cases) {
    EXPECT_EQ(first_chars(c.input, c.n), c.prefix) << c.input << " / " << c.n;
  }
}

// Characters as (code point, begin, end), ill-formed ones with code point -1.
struct Char {
  UChar32 c;
  size_t begin, end;
  bool operator==(const Char&) const = default;
};

std::vector<Char> walk_in_slices(std::string_view s, size_t slice) {
  std::vector<Char> out;
  detail::for_each_code_point_in_slices(s, slice, [&](UChar32 c, size_t b, size_t e) {
    out.push_back({c < 0 ? -1 : c, b, e});
    return true;
  });
  return out;
}

TEST(Utf8Iteration, GivesCodePointsAndTheirBytes) {
  std::vector<Char> got;
  for_each_code_point("a\xC5\xBE\xFF\U0001F600", [&](UChar32 c, size_t b, size_t e) {
    got.push_back({c < 0 ? -1 : c, b, e});
    return true;
  });
  EXPECT_EQ(got, (std::vector<Char>{{'a', 0, 1}, {0x17E, 1, 3}, {-1, 3, 4}, {0x1F600, 4, 8}}));
}

TEST(Utf8Iteration, StopsWhenAsked) {
  size_t seen = 0;
  EXPECT_FALSE(for_each_code_point("abc", [&](UChar32, size_t, size_t) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2u);
  EXPECT_TRUE(for_each_code_point("", [](UChar32, size_t, size_t) { return false; }));
}

TEST(Utf8FromCodePoints, ValuesThatAreNoCharacterBecomeReplacementCharacters) {
  EXPECT_EQ(to_utf8(U"a\U0001F600"), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(to_utf8(std::u32string{U'a', 0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF, U'b'}),
            "a" + R + R + R + R + "b");
}

TEST(Utf8Iteration, SlicesNeverSplitACharacter) {
  // Long inputs are walked in slices; every slice size must give the same walk,
  // sequences cut by a slice end included (well-formed or not).
  const std::string s =
      "a\xC5\xBE\U0001F600\xE2\x82"
      "b\xF0\x9F\x98\xC3\xA9\xE3\x80\x80"
      "\xFF";
  const std::vector<Char> whole = walk_in_slices(s, s.size());
  for (size_t slice = 4; slice < s.size(); ++slice) {
    EXPECT_EQ(walk_in_slices(s, slice), whole) << "slice " << slice;
  }
}

}  // namespace
}  // namespace text
