// The table area at start: a hint of what to do first, where the table will stand,
// until the first lookup, whatever that lookup finds.
#include "window_fixture.h"

namespace czt_test {
namespace {

using W = app::Widgets;

class FirstStartWindowTest : public WindowTest {
 protected:
  bool hint_shown() {
    return tk->exists(W::kHint) && tk->call({"winfo", "ismapped", W::kHint}) == "1";
  }
};

TEST_F(FirstStartWindowTest, TheHintStandsInTheTableAreaAndStaysThroughAnEmptyWord) {
  ASSERT_TRUE(hint_shown());
  EXPECT_EQ(tk->call({W::kHint, "cget", "-text"}), "チェコ語の単語を入力して Enter");
  EXPECT_EQ(tk->call({"winfo", "parent", W::kHint}), W::kTableFrame);
  EXPECT_GE(std::stoi(tk->call({"winfo", "height", W::kTableFrame})),
            std::stoi(tk->call({"winfo", "reqheight", W::kHint})));
  EXPECT_TRUE(window->grid().cells().empty());

  press_key(W::kEntry, "Return");  // no word yet: a warning, no lookup
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(hint_shown());
}

struct FirstLookupCase {
  const char* name;
  int status;
  const char* fixture;
  size_t cells_after;
};

class FirstLookupTest : public FirstStartWindowTest,
                        public ::testing::WithParamInterface<FirstLookupCase> {};

TEST_P(FirstLookupTest, TakesTheHintAwayWhateverItFinds) {
  const FirstLookupCase& c = GetParam();
  server->set_default(respond(c.status, c.status == 200 ? "OK" : "Not Found",
                              {{"Content-Type", "text/html"}}, read_fixture(c.fixture)));
  ASSERT_TRUE(hint_shown());
  look_up("žena");
  EXPECT_FALSE(tk->exists(W::kHint));
  EXPECT_EQ(window->grid().cells().size(), c.cells_after);
  EXPECT_EQ(tk->call_list({"winfo", "children", W::kTableFrame}).size(), c.cells_after);
  // The emptied area keeps no room for the hint.
  if (c.cells_after == 0) {
    EXPECT_LE(std::stoi(tk->call({"winfo", "reqheight", W::kTableFrame})), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FirstLookupTest,
                         ::testing::Values(FirstLookupCase{"table", 200, "noun_zena.html", 24},
                                           FirstLookupCase{"nothing_found", 200, "no_table.html",
                                                           0},
                                           FirstLookupCase{"failure", 404, "no_table.html", 0}),
                         CaseName());

}  // namespace
}  // namespace czt_test
