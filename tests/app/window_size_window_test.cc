// The main window's size through the real window: it grows for a larger table and
// never shrinks by itself, keeps the size the learner gives it and scrolls the table
// inside it, is never narrower than its toolbar, and the toolbar's buttons stay put
// whatever they say (the save button's two texts: notebook_window_test.cc).
#include "window_fixture.h"

namespace czt_test {
namespace {

using W = app::Widgets;

class WindowSizeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    serve_words({{"nést", "verb_nest.html"},
                 {"potok", "noun_potok.html"},
                 {"žena", "noun_zena.html"},
                 {"patří", "verb_patrit.html"}});
  }

  int get(const char* what, const std::string& widget) {
    return std::stoi(tk->call({"winfo", what, widget}));
  }
  view::Size size() {
    tk->update();
    return {get("width", "."), get("height", ".")};
  }
  // What a window manager does when the learner drags the window's edge.
  void resize_as_the_learner(int width, int height) {
    tk->call({"wm", "geometry", ".", std::to_string(width) + "x" + std::to_string(height)});
    tk->update();
  }
  bool mapped(const std::string& widget) { return tk->call({"winfo", "ismapped", widget}) == "1"; }
  // The part of `widget` inside the table area's canvas, on the screen, in pixels.
  bool inside_canvas(const std::string& widget) {
    tk->update();
    const int left = get("rootx", W::kTableCanvas), top = get("rooty", W::kTableCanvas);
    const int x = get("rootx", widget), y = get("rooty", widget);
    return x >= left && y >= top &&
           x + get("width", widget) <= left + get("width", W::kTableCanvas) &&
           y + get("height", widget) <= top + get("height", W::kTableCanvas);
  }
};

TEST_F(WindowSizeTest, GrowsForALargerTableAndNeverShrinksByItself) {
  const view::Size at_start = size();
  look_up("nést");  // ten rows
  ASSERT_EQ(window->grid().cells().size(), 30u);
  const view::Size large = size();
  EXPECT_GT(large.height, at_start.height);
  EXPECT_GE(large.width, at_start.width);
  // The whole table shows, without scroll bars.
  tk->update_idletasks();
  EXPECT_GE(large.height, get("reqheight", "."));
  EXPECT_FALSE(window->table_area().bars().vertical);
  EXPECT_FALSE(window->table_area().bars().horizontal);

  for (const char* smaller : {"žena", "potok", "jet"}) {  // jet: nothing found, no table
    look_up(smaller);
    EXPECT_EQ(size(), large) << smaller;
  }
  EXPECT_FALSE(window->window_size().learner_sized());
}

TEST_F(WindowSizeTest, KeepsTheLearnersSizeAndScrollsTheTableInsideIt) {
  look_up("potok");
  resize_as_the_learner(size().width, 420);
  look_up("nést");  // taller than the room left
  ASSERT_EQ(window->grid().cells().size(), 30u);
  EXPECT_TRUE(window->window_size().learner_sized());
  EXPECT_EQ(size().height, 420);
  ASSERT_TRUE(window->table_area().bars().vertical);
  EXPECT_TRUE(mapped(std::string(W::kTableArea) + ".y"));
  // The status line keeps its place at the bottom.
  EXPECT_TRUE(mapped(W::kStatus));
  EXPECT_LE(get("y", W::kStatus) + get("height", W::kStatus), 420);

  // The last row comes into view by the wheel over a cell, as by the scroll bar.
  const std::string last = window->grid().cells().back();
  EXPECT_FALSE(inside_canvas(last));
  for (int i = 0; i < 60 && !inside_canvas(last); ++i) {
    tk->call(
        {"event", "generate", window->grid().cells().at(4), "<ButtonPress-5>", "-x", 5, "-y", 5});
    tk->update();
  }
  EXPECT_TRUE(inside_canvas(last));
  // The cell itself did not scroll its own text.
  EXPECT_EQ(tk->call_list({window->grid().cells().at(4), "yview"}).front(), "0.0");
  // The next table starts at its top.
  look_up("patří");
  EXPECT_EQ(tk->call_list({W::kTableCanvas, "yview"}).front(), "0.0");
  EXPECT_TRUE(inside_canvas(window->grid().cells().front()));
}

TEST_F(WindowSizeTest, NeverNarrowerThanTheToolbarAndTheThirdColumnReachable) {
  look_up("žena");
  // Wider columns than any toolbar: the third column lies past the window's edge.
  for (int i = 0; i < 4; ++i) press_with(W::kEntry, "Control", "plus");
  resize_as_the_learner(300, size().height);
  tk->update_idletasks();
  EXPECT_GE(size().width, get("reqwidth", W::kTop));
  for (const char* button :
       {W::kFetchButton, W::kClipboardButton, W::kSaveButton, W::kNotebookButton}) {
    EXPECT_TRUE(mapped(button)) << button;
    EXPECT_LE(get("x", button) + get("width", button), size().width) << button << " is cut off";
  }
  ASSERT_TRUE(window->table_area().bars().horizontal);
  const std::string third = window->grid().cells().at(2);
  EXPECT_FALSE(inside_canvas(third));
  // The scroll bar's end, as a drag of it to the right asks.
  std::vector<tk::Arg> drag;
  for (const auto& word : tk->call_list({std::string(W::kTableArea) + ".x", "cget", "-command"}))
    drag.emplace_back(word);
  drag.insert(drag.end(), {"moveto", 1});
  tk->call(drag);
  EXPECT_TRUE(inside_canvas(third));
}

TEST_F(WindowSizeTest, ToolbarButtonsKeepTheirPlacesWhateverTheySay) {
  auto places = [&] {
    tk->update();
    std::vector<int> x;
    for (const char* b : {W::kClipboardButton, W::kSaveButton, W::kNotebookButton})
      x.push_back(get("x", b) + get("width", b));
    return x;
  };
  const std::vector<int> at_start = places();
  click(W::kClipboardButton);  // "クリップボード：ON"
  ASSERT_TRUE(window->clipboard_watch().is_on());
  EXPECT_EQ(places(), at_start);
  click(W::kClipboardButton);
  EXPECT_EQ(places(), at_start);
}

}  // namespace
}  // namespace czt_test
