#include "view/sizer_rules.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

namespace view {
namespace {

// With an "M" 16 pixels wide, one character of width is 48 pixels of travel.
struct DeltaCase {
  int dx;
  int expected;
};

class SizerDeltaTest : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(SizerDeltaTest, HalfStepsGoToTheEvenNeighbour) {
  EXPECT_EQ(sizer_delta(GetParam().dx, 16), GetParam().expected) << "dx " << GetParam().dx;
}

INSTANTIATE_TEST_SUITE_P(Cases, SizerDeltaTest,
                         ::testing::Values(DeltaCase{0, 0}, DeltaCase{23, 0}, DeltaCase{24, 0},
                                           DeltaCase{25, 1}, DeltaCase{47, 1}, DeltaCase{48, 1},
                                           DeltaCase{72, 2}, DeltaCase{120, 2}, DeltaCase{168, 4},
                                           DeltaCase{-24, 0}, DeltaCase{-25, -1},
                                           DeltaCase{-72, -2}, DeltaCase{-120, -2},
                                           DeltaCase{-168, -4}, DeltaCase{-47, -1}));

// Against floating-point rounding to nearest-even, which is exact for these small
// integers: a quotient can only be a half exactly, never a hair off it.
TEST(SizerDelta, AgreesWithRoundHalfEvenEverywhere) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  for (int cw = 1; cw <= 24; ++cw) {
    for (int dx = -600; dx <= 600; ++dx) {
      const int expected = static_cast<int>(std::nearbyint(dx / (3.0 * cw)));
      ASSERT_EQ(sizer_delta(dx, cw), expected) << "dx " << dx << " cw " << cw;
    }
  }
}

TEST(SizerDelta, WidthBelowOneCountsAsOne) {
  EXPECT_EQ(sizer_delta(3, 0), 1);
  EXPECT_EQ(sizer_delta(-3, -7), -1);
}

struct ClampCase {
  int base, delta, cap, expected;
};

class ClampColWidthTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampColWidthTest, StaysBetweenTenAndCap) {
  const ClampCase& c = GetParam();
  EXPECT_EQ(clamp_col_width(c.base, c.delta, c.cap), c.expected)
      << c.base << " + " << c.delta << " cap " << c.cap;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampColWidthTest,
                         ::testing::Values(ClampCase{20, 1, 60, 21}, ClampCase{20, -1, 60, 19},
                                           ClampCase{60, 2, 60, 60}, ClampCase{59, 5, 60, 60},
                                           ClampCase{10, -1, 60, 10}, ClampCase{11, -5, 60, 10},
                                           ClampCase{20, 0, 60, 20}, ClampCase{30, 0, 20, 20}));

// A drag as the motion handler runs it: dx from the press point, base the width
// already changed by earlier events. Returns the widths after each event.
std::vector<int> drag(int start_width, const std::vector<int>& dxs, int cw, int cap) {
  std::vector<int> widths;
  int width = start_width;
  for (int dx : dxs) {
    width = clamp_col_width(width, sizer_delta(dx, cw), cap);
    widths.push_back(width);
  }
  return widths;
}

std::vector<int> range(int from, int to, int step = 1) {
  std::vector<int> v;
  for (int x = from; step > 0 ? x <= to : x >= to; x += step) v.push_back(x);
  return v;
}

TEST(SizerDrag, EveryEventAddsTheWholeDisplacement) {
  // 49..60 pixels: twelve events of delta 1 widen by 12, not by 1.
  const std::vector<int> widths = drag(20, range(49, 60), 16, 60);
  ASSERT_EQ(widths.size(), 12u);
  EXPECT_EQ(widths.front(), 21);
  EXPECT_EQ(widths.back(), 32);
}

TEST(SizerDrag, RunsOnToTheCapAndToTen) {
  const std::vector<int> right = drag(55, range(100, 200), 16, 60);
  EXPECT_EQ(right.back(), 60);
  for (int w : right) EXPECT_LE(w, 60);

  const std::vector<int> left = drag(20, range(-100, -300, -1), 16, 60);
  EXPECT_EQ(left.back(), 10);
  for (int w : left) EXPECT_GE(w, 10);

  // Within half a step of the press point nothing changes.
  const std::vector<int> still = drag(20, range(-24, 24), 16, 60);
  for (int w : still) EXPECT_EQ(w, 20);
}

struct CapCase {
  int px, cw, expected;
};

class MaxCharsCapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(MaxCharsCapTest, WholeMWidthsPlusTwo) {
  const CapCase& c = GetParam();
  EXPECT_EQ(max_chars_cap_from(c.px, c.cw), c.expected) << c.px << " px / " << c.cw;
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxCharsCapTest,
                         ::testing::Values(CapCase{0, 16, 20}, CapCase{288, 16, 20},
                                           CapCase{304, 16, 21}, CapCase{1000, 10, 102},
                                           CapCase{1887, 16, 119},  // 117.9 rounds down, then + 2
                                           CapCase{1903, 16, 120}, CapCase{10000, 10, 120},
                                           CapCase{50, 0, 52}, CapCase{-100, 16, 20}));

TEST(MaxCharsCap, AlwaysWithinBounds) {
  for (int cw = -1; cw <= 40; ++cw) {
    for (int px = 0; px <= 5000; px += 37) {
      const int cap = max_chars_cap_from(px, cw);
      ASSERT_GE(cap, 20);
      ASSERT_LE(cap, 120);
    }
  }
}

// The cap is measured on the widest cell a grammar term becomes once glossed.
TEST(WidthSample, TheWidestGlossedTerm) {
  EXPECT_EQ(width_sample(), "přechodník přítomný, ž. + s.(副動詞現在女性・中性形)");
}

}  // namespace
}  // namespace view
