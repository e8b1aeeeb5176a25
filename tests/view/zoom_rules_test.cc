#include "view/zoom_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace view {
namespace {

TEST(ZoomRules, StepsOfTwoPointsBetweenTenAndThirtyTwo) {
  struct Case {
    int size;
    Zoom zoom;
    int expected;
  };
  const std::vector<Case> cases = {
      {16, Zoom::kEnlarge, 18}, {16, Zoom::kShrink, 14},  {30, Zoom::kEnlarge, 32},
      {32, Zoom::kEnlarge, 32}, {12, Zoom::kShrink, 10},  {10, Zoom::kShrink, 10},
      {11, Zoom::kShrink, 10},  {31, Zoom::kEnlarge, 32}, {10, Zoom::kReset, 16},
      {32, Zoom::kReset, 16},   {16, Zoom::kReset, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoomed_size(c.size, c.zoom), c.expected) << c.size << " " << static_cast<int>(c.zoom);
  }
}

}  // namespace
}  // namespace view
