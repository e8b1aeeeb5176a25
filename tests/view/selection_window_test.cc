// Word selection in the grid and Ctrl+C through the real window: double-clicks as
// the window system delivers them, the mark they leave, the system clipboard as
// another program reads it, and the status line's confirmation and its timer.
#include "selection_tools.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// noun_zena.html, as drawn: cell 1 "jednotné číslo(単数)", cell 3 "1. pád(１格・主格)",
// cell 4 "žena" (the highlighted query), cell 22 "ženou", cell 23 "ženami".
constexpr size_t kNumberHeader = 1;
constexpr size_t kCaseHeader = 3;
constexpr size_t kZena = 4;
constexpr size_t kZenou = 22;
constexpr size_t kZenami = 23;

class SelectionWindowTest : public WindowTest {
 protected:
  std::string cell(size_t i) { return window->grid().cells().at(i); }
  std::string selection() { return window->selection().current_selection(); }

  // Indices of the cells that carry a selecthl range.
  std::vector<size_t> marked_cells() {
    std::vector<size_t> out;
    for (size_t i = 0; i < window->grid().cells().size(); ++i)
      if (!tag_ranges(cell(i), "selecthl").empty()) out.push_back(i);
    return out;
  }

  void expect_all_cells_disabled() {
    for (size_t i = 0; i < window->grid().cells().size(); ++i)
      EXPECT_EQ(tk->call({cell(i), "cget", "-state"}), "disabled") << "cell " << i;
  }
};

TEST_F(SelectionWindowTest, EveryCellGetsTheSelectionTagAboveTheQueryTag) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  for (size_t i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    // Tag names come in priority order: selecthl was created after queryhl.
    EXPECT_THAT(tk->call_list({cell(i), "tag", "names"}),
                ElementsAre("sel", "queryhl", "selecthl"));
    EXPECT_EQ(tk->call({cell(i), "tag", "cget", "selecthl", "-background"}), "lightblue");
  }
  EXPECT_THAT(marked_cells(), IsEmpty());
}

TEST_F(SelectionWindowTest, DoubleClickOnTheQueryWordMarksItOverTheGoldHighlight) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  double_click(*tk, cell(kZena), "1.1");

  EXPECT_THAT(tag_ranges(cell(kZena), "selecthl"), ElementsAre("1.0", "1.4"));
  EXPECT_THAT(tag_ranges(cell(kZena), "queryhl"), ElementsAre("1.0", "1.4"));
  // Tk's own double-click selection ran after ours; the light blue wins over gold.
  EXPECT_THAT(tk->call_list({cell(kZena), "tag", "names", "1.1"}),
              ElementsAre("sel", "queryhl", "selecthl"));
  EXPECT_EQ(selection(), "žena");
  expect_all_cells_disabled();
  EXPECT_EQ(status(), "");
}

struct ClickCase {
  const char* name;
  size_t cell;
  const char* index;  // the character aimed at; nullptr: the empty area right of line 1
  const char* from;   // the selecthl range
  const char* to;
  const char* selected;  // current_selection() afterwards
};

class DoubleClickTest : public SelectionWindowTest,
                        public ::testing::WithParamInterface<ClickCase> {};

// After the double-click Ctrl+C (focus on the main window) copies the selection,
// or, when the selection is empty, leaves the clipboard and the status line alone.
TEST_P(DoubleClickTest, MarksTheWordUnderThePointerAndCtrlCCopiesIt) {
  const ClickCase& c = GetParam();
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  preset_clipboard("předtím");

  const std::string target = cell(c.cell);
  if (c.index != nullptr) {
    double_click(*tk, target, c.index);
  } else {
    std::vector<std::string> line = tk->call_list({target, "dlineinfo", "1.0"});
    ASSERT_EQ(line.size(), 5u);
    int x = std::stoi(tk->call({"winfo", "width", target})) - 6;
    double_click_at(*tk, target, x, std::stoi(line[1]) + std::stoi(line[3]) / 2);
  }

  EXPECT_THAT(tag_ranges(target, "selecthl"), ElementsAre(c.from, c.to));
  EXPECT_THAT(marked_cells(), ElementsAre(c.cell));
  EXPECT_THAT(tag_ranges(target, "sel"), Not(IsEmpty()));  // Tk's own bindings still ran
  EXPECT_EQ(selection(), c.selected);
  expect_all_cells_disabled();

  press_ctrl_c(*tk, ".");
  ClipboardRead clip = read_system_clipboard(*tk);
  ASSERT_TRUE(clip.ok);
  if (std::string(c.selected).empty()) {
    EXPECT_EQ(clip.data, "předtím");
    EXPECT_EQ(status(), "");
  } else {
    EXPECT_EQ(clip.data, c.selected);
    EXPECT_EQ(status(), std::string("コピーしました: ") + c.selected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Selection, DoubleClickTest,
    ::testing::Values(
        ClickCase{"czech_word", kZenou, "1.2", "1.0", "1.5", "ženou"},
        ClickCase{"czech_word_before_gloss", kNumberHeader, "1.3", "1.0", "1.8", "jednotné"},
        ClickCase{"space_between_words", kNumberHeader, "1.8", "1.8", "1.9", ""},
        // The line break after the text; Tk writes the index after it as 2.0.
        ClickCase{"empty_area_right_of_text", kZenou, nullptr, "1.5", "2.0", ""},
        ClickCase{"opening_bracket", kNumberHeader, "1.14", "1.14", "1.15", "("},
        ClickCase{"dot", kCaseHeader, "1.1", "1.1", "1.2", "."},
        // "1. pád(１格・主格)": kana, kanji and full-width digits form one word that
        // ends at the bracket and at the middle dot.
        ClickCase{"gloss_before_middle_dot", kCaseHeader, "1.8", "1.7", "1.9", "１格"},
        ClickCase{"gloss_after_middle_dot", kCaseHeader, "1.10", "1.10", "1.12", "主格"},
        ClickCase{"middle_dot", kCaseHeader, "1.9", "1.9", "1.10", "・"}),
    czt_test::CaseName());

TEST_F(SelectionWindowTest, SecondDoubleClickMovesTheOnlyMark) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  double_click(*tk, cell(kZena), "1.0");
  ASSERT_THAT(marked_cells(), ElementsAre(kZena));

  double_click(*tk, cell(kZenami), "1.3");
  EXPECT_THAT(marked_cells(), ElementsAre(kZenami));
  EXPECT_THAT(tag_ranges(cell(kZenami), "selecthl"), ElementsAre("1.0", "1.6"));
  EXPECT_EQ(selection(), "ženami");
  // The query highlight of the first cell is untouched.
  EXPECT_THAT(tag_ranges(cell(kZena), "queryhl"), ElementsAre("1.0", "1.4"));

  // A second mark inside the same cell replaces the first one as well.
  double_click(*tk, cell(kNumberHeader), "1.2");
  double_click(*tk, cell(kNumberHeader), "1.11");
  EXPECT_THAT(marked_cells(), ElementsAre(kNumberHeader));
  EXPECT_THAT(tag_ranges(cell(kNumberHeader), "selecthl"), ElementsAre("1.9", "1.14"));
  EXPECT_EQ(selection(), "číslo");
  expect_all_cells_disabled();
}

TEST_F(SelectionWindowTest, SelectionOutlivesANewTableAndIsStillCopied) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  double_click(*tk, cell(kZenou), "1.1");
  ASSERT_EQ(selection(), "ženou");

  serve(read_fixture("verb_nest.html"));
  look_up("nesa");
  ASSERT_EQ(window->grid().cells().size(), 30u);
  EXPECT_THAT(marked_cells(), IsEmpty());
  EXPECT_EQ(selection(), "ženou");

  press_ctrl_c(*tk, app::Widgets::kFetchButton);
  EXPECT_EQ(read_system_clipboard(*tk).data, "ženou");
  EXPECT_EQ(status(), "コピーしました: ženou");
}

// The marked word is the selection only while its mark shows: a table drawn anew
// (the same page again included) or an emptied grid has none, though Ctrl+C still
// copies the remembered word.
TEST_F(SelectionWindowTest, TheMarkedWordIsTheSelectionOnlyWhileItsMarkShows) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  EXPECT_EQ(window->selection().marked_word(), "");
  double_click(*tk, cell(kZenou), "1.1");
  EXPECT_EQ(window->selection().marked_word(), "ženou");
  double_click(*tk, cell(kZenami), "1.1");
  EXPECT_EQ(window->selection().marked_word(), "ženami");

  look_up("žena");
  EXPECT_EQ(window->selection().marked_word(), "");
  EXPECT_EQ(selection(), "ženami");

  double_click(*tk, cell(kZenou), "1.1");
  window->grid().clear_table_frame();
  EXPECT_EQ(window->selection().marked_word(), "");
}

// Ctrl+C is bound on the main window, so it runs after a widget's own copy: its
// copy wins when there is a selection, and the widget's copy stands otherwise.
TEST_F(SelectionWindowTest, CtrlCInTheWordFieldRunsAfterTheFieldsOwnCopy) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  type_word("kočka");
  tk->call({app::Widgets::kEntry, "selection", "range", 0, "end"});
  press_ctrl_c(*tk, app::Widgets::kEntry);
  EXPECT_EQ(read_system_clipboard(*tk).data, "kočka");  // nothing selected in the grid yet
  EXPECT_EQ(status(), "");

  double_click(*tk, cell(kZenou), "1.1");
  tk->call({app::Widgets::kEntry, "selection", "range", 0, "end"});
  press_ctrl_c(*tk, app::Widgets::kEntry);
  EXPECT_EQ(read_system_clipboard(*tk).data, "ženou");
  EXPECT_EQ(status(), "コピーしました: ženou");
}

TEST_F(SelectionWindowTest, UpperCaseCDoesNotCopyTheWord) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  double_click(*tk, cell(kZenou), "1.1");
  preset_clipboard("předtím");
  tk->call({"focus", "-force", "."});
  tk->update();
  tk->call({"event", "generate", ".", "<Control-Shift-KeyPress-C>"});
  tk->update();
  // Shift held: Ctrl+Shift+C copies the whole table, never the selected word.
  const std::string copied = read_system_clipboard(*tk).data;
  EXPECT_NE(copied, "ženou");
  EXPECT_EQ(copied.substr(0, copied.find('\n')), "pád\tjednotné číslo(単数)\tmnožné číslo(複数)");
  EXPECT_EQ(status(), "コピーしました: 表（8行）");
}

TEST_F(SelectionWindowTest, ConfirmationShowsFor1200Milliseconds) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  double_click(*tk, cell(kZenou), "1.1");

  auto before = Clock::now();
  press_ctrl_c(*tk, ".");
  auto after = Clock::now();
  EXPECT_EQ(status(), "コピーしました: ženou");
  pump_until(*tk, before + milliseconds(1000));
  EXPECT_EQ(status(), "コピーしました: ženou");
  pump_until(*tk, after + milliseconds(1300));
  EXPECT_EQ(status(), "");
  // The clipboard keeps the word after the message has gone.
  EXPECT_EQ(read_system_clipboard(*tk).data, "ženou");
}

TEST_F(SelectionWindowTest, EachCopysConfirmationLastsItsOwn1200Milliseconds) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  double_click(*tk, cell(kZenou), "1.1");
  press_ctrl_c(*tk, ".");
  auto first_done = Clock::now();
  double_click(*tk, cell(kZenami), "1.1");

  pump_until(*tk, first_done + milliseconds(1000));
  ASSERT_EQ(status(), "コピーしました: ženou");
  auto second_start = Clock::now();
  press_ctrl_c(*tk, ".");
  auto second_done = Clock::now();
  ASSERT_LT(second_done - second_start, milliseconds(700))
      << "too slow to tell the two timers apart";
  EXPECT_EQ(status(), "コピーしました: ženami");

  // The first copy's reset comes due about 200 ms after the second copy and leaves
  // the second confirmation alone; the second copy's own reset empties the line.
  pump_until(*tk, second_done + milliseconds(1000));
  EXPECT_EQ(status(), "コピーしました: ženami");
  pump_until(*tk, second_done + milliseconds(1300));
  EXPECT_EQ(status(), "");
}

TEST_F(SelectionWindowTest, LongWordIsCopiedWholeAndConfirmedWithItsFirst30Characters) {
  const std::string long_word = "nejneobhospodařovávatelnějšímižluťoučkými";  // 41 characters
  std::string page = read_fixture("noun_zena.html");
  page.replace(page.find("ženami"), std::string("ženami").size(), long_word);
  serve(page);
  look_up("žena");
  ASSERT_EQ(cell_texts()[kZenami], long_word);

  double_click(*tk, cell(kZenami), "1.2");
  ASSERT_EQ(selection(), long_word);
  press_ctrl_c(*tk, ".");
  EXPECT_EQ(status(), "コピーしました: nejneobhospodařovávatelnějšími");
  EXPECT_EQ(read_system_clipboard(*tk).data, long_word);
}

}  // namespace
}  // namespace czt_test
