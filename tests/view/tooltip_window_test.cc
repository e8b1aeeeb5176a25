// Tooltips through the real window: the clipboard button and the sizer bar's grips
// explain themselves after the pointer has rested on them for about half a second,
// the explanation goes when the pointer leaves, and none shows under a grab (a
// modal dialog).
#include "window_fixture.h"

namespace czt_test {
namespace {

class TooltipWindowTest : public WindowTest {
 protected:
  void enter(const std::string& widget) {
    tk->call({"event", "generate", widget, "<Enter>", "-x", 5, "-y", 5});
  }
  void leave(const std::string& widget) { tk->call({"event", "generate", widget, "<Leave>"}); }

  // Runs the event loop until the tooltip shows or `ms` have passed.
  bool shows_within(int ms) {
    return pump_while_not(
        *tk, [this] { return window->tooltip().showing(); }, std::chrono::milliseconds(ms));
  }
  std::string first_grip() {
    return tk->call_list({"winfo", "children", app::Widgets::kSizerFrame}).at(0);
  }
};

TEST_F(TooltipWindowTest, ClipboardButtonAndGripsExplainThemselvesAfterAPause) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  struct Case {
    std::string widget;
    const char* text;
  };
  const std::vector<Case> cases = {{app::Widgets::kClipboardButton, app::kClipboardTooltip},
                                   {first_grip(), app::kSizerTooltip}};
  for (const auto& c : cases) {
    enter(c.widget);
    pump(150);
    EXPECT_FALSE(window->tooltip().showing()) << c.widget << ": not at once";
    ASSERT_TRUE(shows_within(3000)) << c.widget;
    EXPECT_EQ(window->tooltip().text(), c.text);
    // Below the widget, on the screen.
    const int tip_y = std::stoi(tk->call({"winfo", "rooty", app::Widgets::kTooltip}));
    EXPECT_GE(tip_y, std::stoi(tk->call({"winfo", "rooty", c.widget})) +
                         std::stoi(tk->call({"winfo", "height", c.widget})));
    leave(c.widget);
    tk->update();
    EXPECT_FALSE(window->tooltip().showing()) << c.widget << ": gone on leaving";
  }
}

TEST_F(TooltipWindowTest, LeavingBeforeThePauseShowsNothing) {
  enter(app::Widgets::kClipboardButton);
  pump(100);
  leave(app::Widgets::kClipboardButton);
  EXPECT_FALSE(shows_within(1200));
}

TEST_F(TooltipWindowTest, PressingTheGripHidesItsTooltipAndTheDragStillWorks) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  const std::string grip = first_grip();
  enter(grip);
  ASSERT_TRUE(shows_within(3000));
  const int before = window->grid().column_widths()[0];
  const int x = std::stoi(tk->call({"winfo", "rootx", grip})) + 5;
  tk->call(
      {"event", "generate", grip, "<ButtonPress-1>", "-x", 5, "-y", 5, "-rootx", x, "-rooty", 5});
  tk->update();
  EXPECT_FALSE(window->tooltip().showing());
  tk->call({"event", "generate", grip, "<B1-Motion>", "-x", 305, "-y", 5, "-rootx", x + 300,
            "-rooty", 5});
  tk->call({"event", "generate", grip, "<ButtonRelease-1>", "-x", 305, "-y", 5, "-rootx", x + 300,
            "-rooty", 5});
  tk->update();
  EXPECT_GT(window->grid().column_widths()[0], before);
}

// A modal dialog holds a grab while it is open; a stand-in toplevel with a grab
// does the same without the fixture answering it at once.
TEST_F(TooltipWindowTest, NoTooltipWhileAModalDialogHoldsTheGrab) {
  tk->call({"toplevel", ".modal"});
  tk->call({"label", ".modal.text", "-text", "OK?"});
  tk->call({"pack", ".modal.text"});
  tk->update();
  tk->call({"grab", "set", ".modal"});
  enter(app::Widgets::kClipboardButton);
  EXPECT_FALSE(shows_within(1200));
  tk->call({"grab", "release", ".modal"});
  tk->call({"destroy", ".modal"});
  // Without the grab the same pause shows it.
  enter(app::Widgets::kClipboardButton);
  EXPECT_TRUE(shows_within(3000));
}

}  // namespace
}  // namespace czt_test
