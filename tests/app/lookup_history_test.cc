#include "app/lookup_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_helpers.h"

namespace app {
namespace {

// One step of a case: an action and, for a step, the word it gives ("-" for none).
//   "new w"    record(w, kNew)       "again w"  record(w, kAgain)
//   "back"     back()                "forward"  forward()
//   "up f"     older(f)              "down"     newer()
struct Step {
  std::string action;
  std::string gives;
};

struct HistoryCase {
  const char* name;
  std::vector<Step> steps;
};

std::string shown(const std::optional<std::string>& word) { return word ? *word : "-"; }

class LookupHistorySteps : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(LookupHistorySteps, GiveTheWordsInTurn) {
  LookupHistory h;
  int n = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(n++) + ": " + s.action);
    const std::string arg =
        s.action.find(' ') == std::string::npos ? "" : s.action.substr(s.action.find(' ') + 1);
    if (s.action.starts_with("new "))
      h.record(arg, LookupHistory::Visit::kNew);
    else if (s.action.starts_with("again "))
      h.record(arg, LookupHistory::Visit::kAgain);
    else if (s.action == "back")
      EXPECT_EQ(shown(h.back()), s.gives);
    else if (s.action == "forward")
      EXPECT_EQ(shown(h.forward()), s.gives);
    else if (s.action.starts_with("up"))
      EXPECT_EQ(shown(h.older(arg)), s.gives);
    else if (s.action == "down")
      EXPECT_EQ(shown(h.newer()), s.gives);
    else
      FAIL() << "unknown step";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupHistorySteps,
    ::testing::Values(HistoryCase{"nothing_yet",
                                  {{"back", "-"}, {"forward", "-"}, {"up x", "-"}, {"down", "-"}}},
                      HistoryCase{"back_and_forward_along_the_trail",
                                  {{"new a", ""},
                                   {"new b", ""},
                                   {"new c", ""},
                                   {"back", "b"},
                                   {"again b", ""},
                                   {"back", "a"},
                                   {"again a", ""},
                                   {"back", "-"},
                                   {"forward", "b"},
                                   {"again b", ""},
                                   {"forward", "c"},
                                   {"again c", ""},
                                   {"forward", "-"}}},
                      HistoryCase{"a_new_lookup_drops_the_words_ahead",
                                  {{"new a", ""},
                                   {"new b", ""},
                                   {"new c", ""},
                                   {"back", "b"},
                                   {"back", "a"},
                                   {"new d", ""},
                                   {"forward", "-"},
                                   {"back", "a"},
                                   {"back", "-"}}},
                      HistoryCase{"the_same_word_twice_is_one_step",
                                  {{"new a", ""}, {"new b", ""}, {"new b", ""}, {"back", "a"}}},
                      HistoryCase{"up_newest_first_then_down_back_to_the_field",
                                  {{"new a", ""},
                                   {"new b", ""},
                                   {"new c", ""},
                                   {"up typed", "c"},
                                   {"up", "b"},
                                   {"up", "a"},
                                   {"up", "-"},
                                   {"down", "b"},
                                   {"down", "c"},
                                   {"down", "typed"},
                                   {"down", "-"}}},
                      HistoryCase{"steps_back_and_forth_add_nothing_to_up",
                                  {{"new a", ""},
                                   {"new b", ""},
                                   {"back", "a"},
                                   {"again a", ""},
                                   {"forward", "b"},
                                   {"again b", ""},
                                   {"back", "a"},
                                   {"again a", ""},
                                   {"up x", "b"},
                                   {"up", "a"},
                                   {"up", "-"},
                                   {"down", "b"},
                                   {"down", "x"}}},
                      HistoryCase{"a_step_ends_the_stepping_in_the_field",
                                  {{"new a", ""},
                                   {"new b", ""},
                                   {"up x", "b"},
                                   {"back", "a"},
                                   {"again a", ""},
                                   {"down", "-"}}},
                      HistoryCase{"a_lookup_ends_the_stepping",
                                  {{"new a", ""},
                                   {"new b", ""},
                                   {"up x", "b"},
                                   {"up", "a"},
                                   {"new c", ""},
                                   {"down", "-"},
                                   {"up y", "c"},
                                   {"down", "y"}}}),
    czt_test::CaseName());

TEST(LookupHistory, KeepsTheNewestThousandWords) {
  LookupHistory h;
  for (int i = 0; i < 1050; ++i) h.record("w" + std::to_string(i), LookupHistory::Visit::kNew);
  ASSERT_EQ(h.words().size(), LookupHistory::kMaxWords);
  ASSERT_EQ(h.trail().size(), LookupHistory::kMaxWords);
  EXPECT_EQ(h.words().front(), "w50");
  EXPECT_EQ(h.trail().back(), "w1049");
  int steps = 0;
  std::optional<std::string> last;
  while (auto w = h.back()) {
    last = w;
    ++steps;
  }
  EXPECT_EQ(steps, 999);
  EXPECT_EQ(last, "w50");
}

// The words of earlier runs: Alt+Left starts from the newest, Up too.
TEST(LookupHistory, LoadedWordsAreTheTrailAndTheWords) {
  LookupHistory h;
  std::vector<std::string> earlier;
  for (int i = 0; i < 1005; ++i) earlier.push_back("w" + std::to_string(i));
  earlier.push_back("w1004");  // a repeat is kept once
  h.load(earlier);
  EXPECT_EQ(h.words().size(), LookupHistory::kMaxWords);
  EXPECT_EQ(h.words().front(), "w5");
  EXPECT_EQ(h.back(), "w1003");
  EXPECT_EQ(h.forward(), "w1004");
  EXPECT_EQ(h.forward(), std::nullopt);
  EXPECT_EQ(h.older("typed"), "w1004");
  h.record("new", LookupHistory::Visit::kNew);
  EXPECT_EQ(h.back(), "w1004");
}

}  // namespace
}  // namespace app
