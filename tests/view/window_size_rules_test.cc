#include "view/window_size_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace view {
namespace {

TEST(GrownSize, GrowsToWhatIsWantedWithinTheLimitAndNeverShrinks) {
  struct Case {
    Size now, wanted, limit, grown;
  };
  const std::vector<Case> cases = {
      {{800, 500}, {900, 700}, {1280, 1024}, {900, 700}},     // a larger table
      {{900, 700}, {800, 480}, {1280, 1024}, {900, 700}},     // a smaller one: kept
      {{800, 500}, {700, 900}, {1280, 1024}, {800, 900}},     // each side on its own
      {{800, 500}, {40000, 757}, {1280, 1024}, {1280, 757}},  // up to the screen
      {{800, 500}, {900, 700}, {850, 600}, {850, 600}},       // the screen's edge nearer
      {{1000, 900}, {1100, 950}, {700, 600}, {1000, 900}},    // past the edge already: kept
  };
  for (const Case& c : cases) {
    const Size got = grown_size(c.now, c.wanted, c.limit);
    EXPECT_EQ(got, c.grown) << c.wanted.width << "x" << c.wanted.height << " -> " << got.width
                            << "x" << got.height;
  }
}

TEST(BarsNeeded, OneBarCanMakeTheOtherNeeded) {
  const Size bars{15, 15};
  struct Case {
    Size room, content;
    ScrollBars need;
  };
  const std::vector<Case> cases = {
      {{800, 600}, {700, 500}, {false, false}},
      {{800, 600}, {800, 600}, {false, false}},  // exactly fits
      {{600, 600}, {700, 500}, {true, false}},
      {{800, 400}, {700, 500}, {false, true}},
      {{600, 400}, {700, 500}, {true, true}},
      // The horizontal bar takes the last 15 pixels of height the content needed.
      {{600, 510}, {700, 500}, {true, true}},
      {{600, 515}, {700, 500}, {true, false}},
      // The vertical bar takes the width the content needed.
      {{705, 400}, {700, 500}, {true, true}},
      {{715, 400}, {700, 500}, {false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bars_needed(c.room, c.content, bars), c.need)
        << c.room.width << "x" << c.room.height << " for " << c.content.width << "x"
        << c.content.height;
  }
}

TEST(SizeRequests, TellsTheSizesAskedForFromTheLearners) {
  SizeRequests requests;
  requests.asked({800, 500});
  EXPECT_FALSE(requests.by_learner({800, 500}));  // the window system's answer
  EXPECT_FALSE(requests.by_learner({800, 500}));  // moved, not resized
  EXPECT_TRUE(requests.by_learner({640, 480}));   // dragged by the learner
  // Two asked for before either is answered; the first answer comes late.
  requests.asked({900, 600});
  requests.asked({950, 700});
  EXPECT_FALSE(requests.by_learner({900, 600}));
  EXPECT_FALSE(requests.by_learner({950, 700}));
  // Only the last one answered: the one before it is no longer awaited.
  requests.asked({1000, 700});
  requests.asked({1100, 800});
  EXPECT_FALSE(requests.by_learner({1100, 800}));
  EXPECT_TRUE(requests.by_learner({1000, 700}));
}

}  // namespace
}  // namespace view
