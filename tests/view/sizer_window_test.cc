// The column sizer bar through the real window: the grips a table brings, and
// drags made of real button and motion events that carry root coordinates.
//
// Expected widths are reckoned from the "M" width that this display measures in
// the cell font: one character of column width per three "M" widths of pointer
// travel, each motion event adding the rounded displacement from the press point.
#include <algorithm>
#include <map>

#include "view/sizer_bar.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr const char* kCapSample = "přechodník přítomný, ž. + s.(副動詞現在女性・中性形)";
constexpr int kPressX = 640;  // root x of every press unless a test says otherwise

// A page with one homonym candidate and no table.
constexpr const char* kHomonymPage =
    "<html><body><div class=\"screen\"><div id=\"dalsiz\">"
    "<a href=\"/?id=17&amp;dotaz=%C5%BEena\">žena 1</a></div></div></body></html>";

class SizerWindowTest : public WindowTest {
 protected:
  std::vector<std::string> grips() {
    return tk->call_list({"winfo", "children", app::Widgets::kSizerFrame});
  }
  std::string grip(int j) { return grips().at(j); }

  int measure(const std::string& text) {
    return std::stoi(tk->call({"font", "measure", view::kCellFont, text}));
  }
  int m_width() { return std::max(1, measure("M")); }
  int step() { return 3 * m_width(); }           // pointer travel per character of width
  int under_half() { return (step() - 1) / 2; }  // largest travel below half a step
  int over_half() { return step() / 2 + 1; }     // smallest travel above half a step
  int expected_cap() { return std::clamp(measure(kCapSample) / m_width() + 2, 20, 120); }

  // One pointer event on grip j at root x; the widget-relative x stays the same,
  // so only a handler that reads the root position sees the pointer move.
  void pointer(int j, const std::string& type, int root_x, int state = 0) {
    std::vector<tk::Arg> words{"event", "generate", grip(j),  type,   "-x",     3,
                               "-y",    3,          "-rootx", root_x, "-rooty", 200};
    if (state) {
      words.push_back("-state");
      words.push_back(state);
    }
    tk->call(words);
  }
  void press(int j, int root_x) { pointer(j, "<ButtonPress-1>", root_x); }
  void move(int j, int root_x) { pointer(j, "<Motion>", root_x, 256); }  // button 1 held
  void release(int j, int root_x) { pointer(j, "<ButtonRelease-1>", root_x, 256); }

  void show_table(const char* page = "noun_zena.html", const char* word = "žena") {
    serve(read_fixture(page));
    look_up(word);
    ASSERT_TRUE(dialogs.empty());
    ASSERT_FALSE(window->grid().cells().empty());
  }

  std::vector<std::string> cells(int col) { return window->grid().column_cells(col); }
  std::string option(const std::string& widget, const char* name) {
    return tk->call({widget, "cget", name});
  }
  std::vector<std::string> options(const std::vector<std::string>& widgets, const char* name) {
    std::vector<std::string> out;
    for (const auto& w : widgets) out.push_back(option(w, name));
    return out;
  }
  std::vector<int> grip_widths() {
    tk->update();
    std::vector<int> out;
    for (const auto& g : grips()) out.push_back(std::stoi(tk->call({"winfo", "width", g})));
    return out;
  }
  std::vector<int> col_widths() {
    const auto& w = window->grid().column_widths();
    return {w.begin(), w.end()};
  }
};

void expect_equal_widths(const std::vector<int>& widths) {
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_GT(widths[0], 1);
  // pack shares the bar's width out in whole pixels; a leftover pixel may land on one grip.
  auto [lo, hi] = std::minmax_element(widths.begin(), widths.end());
  EXPECT_LE(*hi - *lo, 1) << widths[0] << " " << widths[1] << " " << widths[2];
}

TEST_F(SizerWindowTest, BarStaysEmptyUntilTheFirstTableIsDrawn) {
  EXPECT_TRUE(grips().empty());
  serve(read_fixture("no_table.html"));
  look_up("xyz");
  ASSERT_EQ(dialogs.size(), 1u);  // nothing found: the grid is emptied, nothing drawn
  EXPECT_TRUE(grips().empty());
}

TEST_F(SizerWindowTest, TableBringsThreeEqualGripsWithTheirLookAndBindings) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  auto g = grips();
  ASSERT_EQ(g.size(), 3u);
  for (const auto& grip : g) {
    SCOPED_TRACE(grip);
    EXPECT_EQ(tk->call({"winfo", "class", grip}), "Label");
    EXPECT_EQ(option(grip, "-text"), " ");
    EXPECT_EQ(option(grip, "-background"), "#dddddd");
    EXPECT_EQ(option(grip, "-height"), "1");
    EXPECT_EQ(option(grip, "-borderwidth"), "1");
    EXPECT_EQ(option(grip, "-relief"), "ridge");
    EXPECT_EQ(option(grip, "-cursor"), "sb_h_double_arrow");
    auto info = tk->call_list({"pack", "info", grip});
    std::map<std::string, std::string> pack;
    for (size_t i = 0; i + 1 < info.size(); i += 2) pack[info[i]] = info[i + 1];
    EXPECT_EQ(pack["-in"], app::Widgets::kSizerFrame);
    EXPECT_EQ(pack["-side"], "left");
    EXPECT_EQ(pack["-fill"], "x");
    EXPECT_EQ(pack["-expand"], "1");
    EXPECT_EQ(pack["-padx"], "1");
    EXPECT_THAT(tk->call_list({"bind", grip}),
                UnorderedElementsAre("<Button-1>", "<B1-Motion>", "<ButtonRelease-1>"));
  }
  EXPECT_THAT(tk->call_list({"pack", "slaves", app::Widgets::kSizerFrame}),
              ElementsAre(g[0], g[1], g[2]));
  expect_equal_widths(grip_widths());

  // Grips are not aligned with their columns: a wider column leaves them equal.
  press(1, kPressX);
  for (int i = 1; i <= 4; ++i) move(1, kPressX + i * 2 * step());
  release(1, kPressX + 8 * step());
  ASSERT_GT(window->grid().column_widths()[1], 20);
  expect_equal_widths(grip_widths());
}

TEST_F(SizerWindowTest, DragResizesOnlyItsColumnsCellsAndLeavesTheirHeights) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  const std::vector<std::string> heights = options(window->grid().cells(), "-height");
  const std::string header = cells(1).at(0);  // "jednotné číslo(単数)", one line at width 20
  ASSERT_EQ(option(header, "-height"), "1");

  press(1, kPressX);
  move(1, kPressX + step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 21, 20));
  EXPECT_THAT(options(cells(1), "-width"), Each("21"));
  EXPECT_THAT(options(cells(0), "-width"), Each("20"));
  EXPECT_THAT(options(cells(2), "-width"), Each("20"));
  EXPECT_THAT(options(window->grid().cells(), "-state"), Each("disabled"));
  release(1, kPressX + step());

  // Narrowed to 10 the header wraps, but its height stays as it was fitted.
  press(1, kPressX);
  for (int i = 1; i <= 10; ++i) move(1, kPressX - 4 * i * step());
  release(1, kPressX - 40 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 10, 20));
  EXPECT_THAT(options(cells(1), "-width"), Each("10"));
  EXPECT_THAT(options(cells(0), "-width"), Each("20"));
  EXPECT_THAT(options(window->grid().cells(), "-state"), Each("disabled"));
  EXPECT_EQ(options(window->grid().cells(), "-height"), heights);
  tk->update();
  EXPECT_GE(std::stoi(tk->call({header, "count", "-displaylines", "1.0", "end"})), 2);
}

TEST_F(SizerWindowTest, PressAndReleaseRecordTheRootPosition) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  EXPECT_FALSE(window->sizer().drag_state().active);
  press(2, 777);
  EXPECT_TRUE(window->sizer().drag_state().active);
  EXPECT_EQ(window->sizer().drag_state().col, 2);
  EXPECT_EQ(window->sizer().drag_state().start_x, 777);  // %X, not the grip-relative 3
  release(2, 900);
  EXPECT_FALSE(window->sizer().drag_state().active);
  EXPECT_FALSE(window->sizer().drag_state().col.has_value());
  EXPECT_EQ(window->sizer().drag_state().start_x, 777);
}

TEST_F(SizerWindowTest, MeasuresInTheCellFont) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  const int m = measure("M");
  ASSERT_GT(m, 0);
  EXPECT_EQ(window->sizer().char_px_width(), m);
  const int cap = window->sizer().max_chars_cap();
  EXPECT_EQ(cap, expected_cap());
  EXPECT_GE(cap, 20);
  EXPECT_LE(cap, 120);
}

// One motion event at a distance from the press point, as a multiple of the
// step plus pixels, and the width change it must make.
enum class Extra { kNone, kUnderHalf, kOverHalf };  // pixels beyond the whole steps

struct Travel {
  const char* name;
  int steps;
  Extra extra;
  int sign;
  int delta;
};

class SizerRoundingTest : public SizerWindowTest, public ::testing::WithParamInterface<Travel> {};

TEST_P(SizerRoundingTest, OneMotionAddsTheRoundedStepCount) {
  const Travel& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(show_table());
  const int extra = t.extra == Extra::kUnderHalf  ? under_half()
                    : t.extra == Extra::kOverHalf ? over_half()
                                                  : 0;
  const int dx = t.sign * (t.steps * step() + extra);
  const int expected = std::clamp(20 + t.delta, 10, expected_cap());

  press(1, kPressX);
  move(1, kPressX + dx);
  EXPECT_EQ(window->grid().column_widths()[1], expected) << "dx " << dx << ", M " << m_width();
  EXPECT_THAT(options(cells(1), "-width"), Each(std::to_string(expected)));
}

INSTANTIATE_TEST_SUITE_P(
    SizerTravels, SizerRoundingTest,
    ::testing::Values(Travel{"under_half_right", 0, Extra::kUnderHalf, 1, 0},
                      Travel{"over_half_right", 0, Extra::kOverHalf, 1, 1},
                      Travel{"one_step_right", 1, Extra::kNone, 1, 1},
                      Travel{"over_one_and_half_right", 1, Extra::kOverHalf, 1, 2},
                      Travel{"under_two_and_half_right", 2, Extra::kUnderHalf, 1, 2},
                      Travel{"under_half_left", 0, Extra::kUnderHalf, -1, 0},
                      Travel{"over_half_left", 0, Extra::kOverHalf, -1, -1},
                      Travel{"over_one_and_half_left", 1, Extra::kOverHalf, -1, -2},
                      Travel{"seven_steps_left", 7, Extra::kNone, -1, -7},
                      Travel{"beyond_ten_left", 15, Extra::kNone, -1, -15},
                      Travel{"beyond_the_cap_right", 120, Extra::kNone, 1, 120}),
    czt_test::CaseName());

TEST_F(SizerWindowTest, EveryMotionEventAddsTheWholeDisplacementUntilAClamp) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  press(1, kPressX);
  // Held between half a step and one and a half steps left: -1 per event, every event.
  std::vector<int> widths;
  for (int i = 0; i < 12; ++i) {
    move(1, kPressX - over_half() - i);
    widths.push_back(window->grid().column_widths()[1]);
  }
  EXPECT_THAT(widths, ElementsAre(19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 10, 10));

  // Back towards the press point: slower, never undone.
  move(1, kPressX - under_half());
  EXPECT_EQ(window->grid().column_widths()[1], 10);
  // Only the other side of the press point reverses the change.
  move(1, kPressX + over_half());
  EXPECT_EQ(window->grid().column_widths()[1], 11);

  // Far to the right the width runs on to the cap and stays there.
  for (int i = 0; i < 40; ++i) move(1, kPressX + 4 * step());
  const int cap = expected_cap();
  EXPECT_EQ(window->grid().column_widths()[1], cap);
  EXPECT_THAT(options(cells(1), "-width"), Each(std::to_string(cap)));

  // At the cap a further event touches no cell.
  const std::string cell = cells(1).at(3);
  tk->call({cell, "configure", "-width", 99});
  move(1, kPressX + 5 * step());
  EXPECT_EQ(window->grid().column_widths()[1], cap);
  EXPECT_EQ(option(cell, "-width"), "99");
  EXPECT_THAT(col_widths(), ElementsAre(20, cap, 20));
}

TEST_F(SizerWindowTest, OnlyTheDragOfThePressedGripCounts) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  // No press yet: a motion with the button held changes nothing.
  move(1, kPressX + 3 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 20, 20));

  press(1, kPressX);
  // The other grips' motion events belong to no drag of theirs.
  move(0, kPressX - 5 * step());
  move(2, kPressX - 5 * step());
  move(0, kPressX + 5 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 20, 20));
  EXPECT_THAT(options(cells(0), "-width"), Each("20"));
  EXPECT_THAT(options(cells(2), "-width"), Each("20"));
  // Motion without the button held is no drag either.
  pointer(1, "<Motion>", kPressX - 5 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 20, 20));

  move(1, kPressX - 2 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 18, 20));

  release(1, kPressX - 2 * step());
  move(1, kPressX - 5 * step());  // after the release
  EXPECT_THAT(col_widths(), ElementsAre(20, 18, 20));
}

// The handlers take the column from their command words. A column outside the grid
// (as a script run by hand could give) starts no drag and writes no width.
TEST_F(SizerWindowTest, ColumnOutsideTheGridIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  for (const char* col : {"-1", "3", "2147483647", "-2147483648"}) {
    SCOPED_TRACE(col);
    tk->call({"::czt::sizer_press", col, kPressX});
    EXPECT_FALSE(window->sizer().drag_state().active);
    tk->call({"::czt::sizer_motion", col, kPressX + 10 * step()});
    tk->call({"::czt::sizer_release", col, kPressX + 10 * step()});
  }
  // Not a number at all: the command fails, nothing else happens.
  EXPECT_THROW(tk->call({"::czt::sizer_press", "[exec x]", kPressX}), tk::Error);
  EXPECT_FALSE(window->sizer().drag_state().active);
  EXPECT_THAT(col_widths(), ElementsAre(20, 20, 20));
  // The grips still work.
  press(1, kPressX);
  move(1, kPressX + 2 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 22, 20));
}

TEST_F(SizerWindowTest, NewPressMeasuresFromTheNewPressPoint) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  press(1, kPressX);
  move(1, kPressX - step());
  release(1, kPressX - step());
  ASSERT_EQ(window->grid().column_widths()[1], 19);

  // Pressed again 5 steps further left: one step left of there is -1, not -6.
  const int second = kPressX - 5 * step();
  press(1, second);
  move(1, second - step());
  EXPECT_EQ(window->grid().column_widths()[1], 18);
  // And back at the first press point the pointer is 5 steps right of this one.
  move(1, kPressX);
  EXPECT_EQ(window->grid().column_widths()[1], std::min(23, expected_cap()));
}

TEST_F(SizerWindowTest, StepIsMeasuredAnewOnEveryEvent) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  press(1, kPressX);
  move(1, kPressX - step());
  ASSERT_EQ(window->grid().column_widths()[1], 19);

  // Three times the font: the old step is now about a third of a step.
  const int old_step = step();
  tk->call({"font", "configure", view::kCellFont, "-size", 48});
  ASSERT_LT(2 * old_step, step());
  move(1, kPressX - old_step);
  EXPECT_EQ(window->grid().column_widths()[1], 19);
  move(1, kPressX - step());
  EXPECT_EQ(window->grid().column_widths()[1], 18);
}

TEST_F(SizerWindowTest, DragWithoutATableChangesOnlyWidthsAndTheNextTableUsesThem) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  serve(read_fixture("no_table.html"));
  look_up("xyz");
  ASSERT_EQ(dialogs.size(), 1u);
  dialogs.clear();
  ASSERT_TRUE(window->grid().cells().empty());
  ASSERT_EQ(grips().size(), 3u);

  press(1, kPressX);
  for (int i = 1; i <= 10; ++i) move(1, kPressX - 4 * i * step());
  release(1, kPressX - 40 * step());
  press(2, kPressX);
  move(2, kPressX - 3 * step());
  release(2, kPressX - 3 * step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 10, 17));
  EXPECT_TRUE(tk->call_list({"winfo", "children", app::Widgets::kTableFrame}).empty());

  ASSERT_NO_FATAL_FAILURE(show_table());
  EXPECT_THAT(options(cells(0), "-width"), Each("20"));
  EXPECT_THAT(options(cells(1), "-width"), Each("10"));
  EXPECT_THAT(options(cells(2), "-width"), Each("17"));
  // Heights are fitted to the narrowed column: the header now takes several lines.
  const std::string header = cells(1).at(0);
  const int lines = std::stoi(tk->call({header, "count", "-displaylines", "1.0", "end"}));
  EXPECT_GE(lines, 2);
  EXPECT_EQ(option(header, "-height"), std::to_string(lines));
}

TEST_F(SizerWindowTest, EveryTableRebuildsTheGripsAndKeepsTheWidths) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  const auto first = grips();
  ASSERT_EQ(first.size(), 3u);
  std::vector<std::string> first_ids;
  for (const auto& g : first) first_ids.push_back(tk->call({"winfo", "id", g}));
  press(1, kPressX);
  move(1, kPressX - 2 * step());
  release(1, kPressX - 2 * step());

  ASSERT_NO_FATAL_FAILURE(show_table("verb_nest.html", "nesa"));
  const auto second = grips();
  ASSERT_EQ(second.size(), 3u);
  // New widgets (new X windows), though they may reuse the old path names.
  for (const auto& g : second)
    EXPECT_THAT(first_ids, Each(::testing::Ne(tk->call({"winfo", "id", g}))));
  EXPECT_THAT(col_widths(), ElementsAre(20, 18, 20));
  EXPECT_THAT(options(cells(1), "-width"), Each("18"));

  // The fresh grips carry the drag.
  press(1, kPressX);
  move(1, kPressX - step());
  EXPECT_THAT(col_widths(), ElementsAre(20, 17, 20));
  EXPECT_THAT(options(cells(1), "-width"), Each("17"));
}

struct EmptyingCase {
  const char* name;
  std::string (*page)();
  size_t dialogs;
  bool candidates;
};

class SizerEmptyingTest : public SizerWindowTest,
                          public ::testing::WithParamInterface<EmptyingCase> {};

TEST_P(SizerEmptyingTest, EmptyingTheGridLeavesTheGrips) {
  ASSERT_NO_FATAL_FAILURE(show_table());
  const auto before = grips();
  serve(GetParam().page());
  look_up("xyz");
  EXPECT_EQ(dialogs.size(), GetParam().dialogs);
  EXPECT_EQ(homonyms_shown(), GetParam().candidates);
  EXPECT_TRUE(window->grid().cells().empty());
  EXPECT_EQ(grips(), before);
  for (const auto& g : before) EXPECT_TRUE(tk->exists(g)) << g;
}

INSTANTIATE_TEST_SUITE_P(
    SizerEmptyings, SizerEmptyingTest,
    ::testing::Values(
        EmptyingCase{"nothing_found", [] { return read_fixture("no_table.html"); }, 1, false},
        EmptyingCase{"candidates_shown", [] { return std::string(kHomonymPage); }, 0, true}),
    czt_test::CaseName());

}  // namespace
}  // namespace czt_test
