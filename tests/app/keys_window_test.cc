// Keys around the word field and the table's size, through the real window:
// Escape, Ctrl+L and Ctrl+A in the word field (none of them looks anything up),
// and the zoom keys with the cell font's and lemma line's size, its bounds, the
// table on screen and the next one.
#include "selection_tools.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

class KeysWindowTest : public WindowTest {
 protected:
  void press_ctrl(const std::string& widget, const std::string& key) {
    press_with(widget, "Control", key);
  }

  int font_size(const char* font) {
    return std::stoi(tk->call({"font", "configure", font, "-size"}));
  }
  int cell_font_size() { return font_size(view::kCellFont); }
  std::string focus() { return tk->call({"focus"}); }
  std::string entry_call(const char* what, const char* arg = nullptr) {
    std::vector<tk::Arg> words{app::Widgets::kEntry, what};
    if (arg) words.emplace_back(arg);
    return tk->call(words);
  }
  std::string selected() {
    if (entry_call("selection", "present") != "1") return "";
    const int first = std::stoi(entry_call("index", "sel.first"));
    const int last = std::stoi(entry_call("index", "sel.last"));
    return tk->call({"string", "range", entry_call("get"), first, last - 1});
  }
};

TEST_F(KeysWindowTest, EscapeEmptiesTheWordFieldAndFocusesIt) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  const size_t requests = server->request_count();
  for (const std::string& from :
       {std::string(app::Widgets::kFetchButton), window->grid().cells().at(4),
        std::string(app::Widgets::kEntry)}) {
    type_word("pes");
    press_key(from, "Escape");
    EXPECT_EQ(entry_call("get"), "") << from;
    EXPECT_EQ(focus(), app::Widgets::kEntry) << from;
  }
  EXPECT_EQ(server->request_count(), requests);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(window->grid().cells().size(), 24u);  // the table stays
}

TEST_F(KeysWindowTest, CtrlLFocusesTheWordFieldWithItsTextSelected) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  const size_t requests = server->request_count();
  for (const std::string& from :
       {std::string(app::Widgets::kFetchButton), window->grid().cells().at(4)}) {
    press_ctrl(from, "l");
    EXPECT_EQ(focus(), app::Widgets::kEntry) << from;
    EXPECT_EQ(selected(), "žena") << from;
    EXPECT_EQ(entry_call("get"), "žena");
  }
  EXPECT_EQ(server->request_count(), requests);
  EXPECT_TRUE(dialogs.empty());
  // Typing now replaces the word, as in any selected field.
  tk->call({"event", "generate", app::Widgets::kEntry, "<KeyPress-p>"});
  tk->update();
  EXPECT_EQ(entry_call("get"), "p");
}

TEST_F(KeysWindowTest, CtrlAInTheWordFieldSelectsAllInsteadOfGoingToTheLineStart) {
  type_word("nést se");
  tk->call({app::Widgets::kEntry, "icursor", 2});
  press_ctrl(app::Widgets::kEntry, "a");
  EXPECT_EQ(selected(), "nést se");
  EXPECT_EQ(entry_call("index", "insert"), "7");
  EXPECT_EQ(server->request_count(), 0u);
  EXPECT_TRUE(dialogs.empty());
  // Return still looks the word up, once.
  serve(read_fixture("verb_nest.html"));
  press_key(app::Widgets::kEntry, "Return");
  EXPECT_EQ(server->request_count(), 1u);
}

// Ctrl+V in the word field with text from another program on the clipboard.
struct PasteCase {
  const char* name;
  const char* field;
  int select_from, select_to;  // -1: nothing selected, the cursor at the end
  const char* clipboard;
  const char* field_after;
};

class PasteTest : public KeysWindowTest, public ::testing::WithParamInterface<PasteCase> {
 protected:
  void TearDown() override {
    foreign.stop_all();
    KeysWindowTest::TearDown();
  }
  ForeignClipboard foreign{shared_interp()};
};

TEST_P(PasteTest, ReplacesTheSelectionAsInEveryDesktopField) {
  const PasteCase& c = GetParam();
  foreign.offer(*c.clipboard ? c.clipboard : "ein");
  if (!*c.clipboard) foreign.stop_all();  // nobody owns the clipboard now
  type_word(c.field);
  tk->call({app::Widgets::kEntry, "icursor", "end"});
  if (c.select_from >= 0)
    tk->call({app::Widgets::kEntry, "selection", "range", c.select_from, c.select_to});
  press_ctrl(app::Widgets::kEntry, "v");
  EXPECT_EQ(entry_call("get"), c.field_after);
  EXPECT_EQ(server->request_count(), 0u);
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paste, PasteTest,
    ::testing::Values(PasteCase{"all_selected", "jet", 0, 3, "kůň", "kůň"},
                      PasteCase{"part_selected", "jetel", 0, 3, "kůň", "kůňel"},
                      PasteCase{"nothing_selected", "jet", -1, -1, "kůň", "jetkůň"},
                      PasteCase{"empty_clipboard_keeps_the_selection", "jet", 0, 3, "", "jet"},
                      // The word of a copied sentence comes without the marks around it.
                      PasteCase{"word_from_a_sentence", "jet", 0, 3, "Voda, ", "Voda"},
                      PasteCase{"quoted_word", "jet", -1, -1, " „kůň“.", "jetkůň"},
                      PasteCase{"marks_only_keep_the_selection", "jet", 0, 3, " „.“ ", "jet"}),
    CaseName());

TEST_F(KeysWindowTest, ZoomKeysChangeTheTableTextInStepsWithinBounds) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  const size_t requests = server->request_count();
  const std::string cell = window->grid().cells().at(4);
  const int width_at_start = std::stoi(tk->call({"winfo", "reqwidth", cell}));
  ASSERT_EQ(cell_font_size(), 16);
  ASSERT_EQ(font_size(app::kLemmaFont), 16);

  struct Step {
    const char* modifiers;
    const char* key;
    int expected;
  };
  const std::vector<Step> steps = {
      {"Control", "plus", 18},        {"Control-Shift", "plus", 20},  // JIS: plus is Shift+;
      {"Control", "equal", 22},       {"Control", "KP_Add", 24},     {"Control", "minus", 22},
      {"Control", "KP_Subtract", 20}, {"Control", "0", 16},          {"Control", "minus", 14},
      {"Control", "0", 16},
  };
  for (const auto& s : steps) {
    press_with(app::Widgets::kEntry, s.modifiers, s.key);
    EXPECT_EQ(cell_font_size(), s.expected) << s.modifiers << "-" << s.key;
    EXPECT_EQ(font_size(app::kLemmaFont), s.expected) << s.modifiers << "-" << s.key;
  }

  // Bounds: 10 and 32 points, however often the key is pressed.
  for (int i = 0; i < 20; ++i) press_ctrl(app::Widgets::kEntry, "minus");
  EXPECT_EQ(cell_font_size(), 10);
  for (int i = 0; i < 20; ++i) press_ctrl(window->grid().cells().at(0), "plus");
  EXPECT_EQ(cell_font_size(), 32);

  // The table on screen follows at once, without a new request, and the field got
  // no characters from the keys.
  EXPECT_GT(std::stoi(tk->call({"winfo", "reqwidth", cell})), width_at_start * 3 / 2);
  EXPECT_EQ(server->request_count(), requests);
  EXPECT_EQ(entry_call("get"), "žena");
  EXPECT_TRUE(dialogs.empty());
}

// The window is held within the screen: rows pushed past its lower edge would have
// to be scrolled to, so enlarging stops at the last step at which the table still fits.
TEST_F(KeysWindowTest, ZoomStopsWhereTheTableStillFitsTheScreenHeight) {
  serve(read_fixture("verb_nest.html"));
  look_up("nést");
  ASSERT_EQ(window->grid().cells().size(), 30u);
  auto window_height = [&] {
    tk->update_idletasks();
    return std::stoi(tk->call({"winfo", "reqheight", "."}));
  };
  const int screen_height = std::stoi(tk->call({"winfo", "screenheight", "."}));
  for (int i = 0; i < 12; ++i) press_ctrl(app::Widgets::kEntry, "plus");

  const int size = cell_font_size();
  EXPECT_GT(size, 16);
  EXPECT_LT(size, 32);
  EXPECT_EQ(font_size(app::kLemmaFont), size);
  EXPECT_LE(window_height(), screen_height);
  // One step more would have pushed the last rows off the screen.
  for (const char* font : {view::kCellFont, app::kLemmaFont})
    tk->call({"font", "configure", font, "-size", size + 2});
  EXPECT_GT(window_height(), screen_height);
  for (const char* font : {view::kCellFont, app::kLemmaFont})
    tk->call({"font", "configure", font, "-size", size});

  // Shrinking and the reset still work from there.
  press_ctrl(app::Widgets::kEntry, "minus");
  EXPECT_EQ(cell_font_size(), size - 2);
  press_ctrl(app::Widgets::kEntry, "0");
  EXPECT_EQ(cell_font_size(), 16);
}

TEST_F(KeysWindowTest, TheNextTableIsDrawnAtTheZoomedSize) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  const int height_at_16 =
      std::stoi(tk->call({"winfo", "reqheight", window->grid().cells().at(4)}));
  press_ctrl(app::Widgets::kEntry, "plus");
  press_ctrl(app::Widgets::kEntry, "plus");
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  const std::string cell = window->grid().cells().at(4);
  EXPECT_EQ(tk->call({cell, "cget", "-font"}), view::kCellFont);
  EXPECT_EQ(cell_font_size(), 20);
  EXPECT_GT(std::stoi(tk->call({"winfo", "reqheight", cell})), height_at_16);
  // Heights are fitted to the new size: a single-line cell is still one line.
  EXPECT_EQ(tk->call({cell, "cget", "-height"}), "1");
}

}  // namespace
}  // namespace czt_test
