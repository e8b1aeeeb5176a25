// The words looked up in this run, through the real window: Alt+Left and Alt+Right
// (and the mouse's back and forward buttons, real X button events) look the previous
// and next word up again, each with a request of its own; Up and Down in the word
// field step through the earlier words, newest first, without a request.
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using W = app::Widgets;

class HistoryWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    serve_words(
        {{"potoka", "noun_potok.html"}, {"patří", "verb_patrit.html"}, {"žena", "noun_zena.html"}});
    for (const char* word : {"potoka", "patří", "žena"}) look_up(word);
    ASSERT_TRUE(dialogs.empty());
    server->clear_requests();
  }

  std::string field() { return tk->call({W::kEntry, "get"}); }
  static std::string target(const std::string& word) { return reader::word_page_url("/", word); }
};

struct StepCase {
  const char* key;   // with Alt
  const char* word;  // looked up again, or "" for none
};

TEST_F(HistoryWindowTest, AltLeftAndAltRightLookThePreviousAndNextWordUpAgain) {
  const std::vector<StepCase> steps = {{"Left", "patří"},  {"Left", "potoka"}, {"Left", ""},
                                       {"Right", "patří"}, {"Right", "žena"},  {"Right", ""}};
  std::string shown = "žena";
  for (const StepCase& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " " + s.word);
    server->clear_requests();
    press_with(window->grid().cells().at(0), "Alt", s.key);
    if (*s.word) {
      shown = s.word;
      EXPECT_THAT(server->request_targets(), ElementsAre(target(s.word)));
    } else {
      EXPECT_EQ(server->request_count(), 0u);
    }
    EXPECT_EQ(field(), shown);
    EXPECT_EQ(window->original_query_word(), shown);
  }
  EXPECT_EQ(tk->get_var(app::kFormVar), "žena：単数 １格・主格　女性名詞");
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(HistoryWindowTest, ANewWordAfterStepsBackDropsTheWordsAhead) {
  press_with(W::kEntry, "Alt", "Left");  // patří
  look_up("potoka");
  server->clear_requests();
  press_with(W::kEntry, "Alt", "Right");
  EXPECT_EQ(server->request_count(), 0u);
  press_with(W::kEntry, "Alt", "Left");
  EXPECT_THAT(server->request_targets(), ElementsAre(target("patří")));
}

TEST_F(HistoryWindowTest, TheMouseButtonsBackAndForwardDoTheSame) {
  // Real button events from the X server, as a mouse's side buttons send them.
  const std::string cell = window->grid().cells().at(4);
  tk->call({"raise", "."});
  tk->update();
  const int x = std::stoi(tk->call({"winfo", "rootx", cell})) + 5;
  const int y = std::stoi(tk->call({"winfo", "rooty", cell})) + 5;
  auto press_button = [&](int button, const std::string& word) {
    server->clear_requests();
    command_output("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                   std::to_string(button));
    const bool looked_up = pump_while_not(
        *tk, [&] { return server->request_count() > 0 && field() == word; },
        std::chrono::milliseconds(5000));
    pump(200);  // the button's release, as a hand leaves a moment between two clicks
    return looked_up;
  };
  EXPECT_TRUE(press_button(8, "patří"));
  EXPECT_THAT(server->request_targets(), ElementsAre(target("patří")));
  EXPECT_TRUE(press_button(9, "žena"));
  EXPECT_THAT(server->request_targets(), ElementsAre(target("žena")));
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(HistoryWindowTest, UpAndDownStepThroughTheWordsNewestFirst) {
  type_word("rozepsané");
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"Up", "žena"},    {"Up", "patří"},  {"Up", "potoka"},      {"Up", "potoka"},
      {"Down", "patří"}, {"Down", "žena"}, {"Down", "rozepsané"}, {"Down", "rozepsané"}};
  for (const auto& [key, word] : steps) {
    press_with(W::kEntry, "", key);
    EXPECT_EQ(field(), word) << key;
    EXPECT_EQ(tk->call({W::kEntry, "index", "insert"}), std::to_string(count_chars(word))) << key;
  }
  EXPECT_EQ(server->request_count(), 0u);

  // Return looks up the word stepped to; it becomes the newest.
  press_with(W::kEntry, "", "Up");
  press_with(W::kEntry, "", "Up");
  ASSERT_EQ(field(), "patří");
  press_key(W::kEntry, "Return");
  EXPECT_THAT(server->request_targets(), ElementsAre(target("patří")));
  type_word("");
  press_with(W::kEntry, "", "Up");
  EXPECT_EQ(field(), "patří");
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace czt_test
