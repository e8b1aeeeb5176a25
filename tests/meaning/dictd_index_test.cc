#include "meaning/dictd_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dictd_writer.h"

namespace meaning {
namespace {

TEST(DictdIndexTest, DecodesBase64Numbers) {
  struct Case {
    const char* digits;
    std::optional<uint64_t> value;
  };
  const Case cases[] = {
      {"A", 0},
      {"B", 1},
      {"/", 63},
      {"BA", 64},
      {"Os0u", 3853614},
      {"////////", (uint64_t{1} << 48) - 1},
      {"", std::nullopt},
      {"AAAAAAAAA", std::nullopt},
      {"A=", std::nullopt},
      {"-1", std::nullopt},
      {"A B", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_dictd_number(c.digits), c.value) << c.digits;
  for (uint64_t n : {uint64_t{0}, uint64_t{5}, uint64_t{4095}, uint64_t{123456789}})
    EXPECT_EQ(decode_dictd_number(czt_test::dictd_number(n)), n);
}

TEST(DictdIndexTest, KeepsWellFormedLinesOnly) {
  const std::string text =
      "brook\tA\tQ\n"           // kept
      "a bit of fluff\tQ\tK\n"  // kept: spaces belong to the headword
      "\tA\tB\n"                // no headword
      "two\tfields\n"
      "four\tA\tB\tC\n"
      "bad\tA=\tB\n"
      "zero\tA\tA\n"     // an empty entry
      "long\tA\tBAAA\n"  // longer than allowed
      "cut\tB";          // the file ends in the middle of a line
  const auto lines = parse_dictd_index(text, 1000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].headword, "brook");
  EXPECT_EQ(lines[0].offset, 0u);
  EXPECT_EQ(lines[0].length, 16u);
  EXPECT_EQ(lines[1].headword, "a bit of fluff");
  EXPECT_EQ(lines[1].offset, 16u);
  EXPECT_EQ(lines[1].length, 10u);
}

}  // namespace
}  // namespace meaning
