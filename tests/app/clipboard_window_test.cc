// The clipboard watch through the real window: the button, and text that another
// program (xclip) or this window's own Ctrl+C puts on the system clipboard while
// the event loop runs.
#include "selection_tools.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

class ClipboardWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    foreign.stop_all();
    WindowTest::TearDown();
  }

  void toggle() { click(app::Widgets::kClipboardButton); }
  std::string field() { return tk->call({app::Widgets::kEntry, "get"}); }
  std::string button(const char* option) {
    return tk->call({app::Widgets::kClipboardButton, "cget", option});
  }
  const std::string& last_clipboard() { return window->clipboard_watch().last_clipboard(); }

  // Runs the event loop until the word field holds `text`, at most `limit`.
  bool field_becomes(const std::string& text, milliseconds limit) {
    return pump_while_not(
        *tk, [&] { return field() == text; }, limit);
  }

  ForeignClipboard foreign{shared_interp()};
};

TEST_F(ClipboardWindowTest, ButtonShowsWhetherTheWatchIsOn) {
  EXPECT_FALSE(window->clipboard_watch().is_on());
  EXPECT_EQ(button("-text"), "クリップボード：OFF");
  EXPECT_EQ(button("-background"), "lightgray");
  EXPECT_EQ(button("-font"), "Arial 14");

  toggle();
  EXPECT_TRUE(window->clipboard_watch().is_on());
  EXPECT_EQ(button("-text"), "クリップボード：ON");
  EXPECT_EQ(button("-background"), "lightgreen");
  EXPECT_EQ(button("-font"), "Arial 14");

  toggle();
  EXPECT_FALSE(window->clipboard_watch().is_on());
  EXPECT_EQ(button("-text"), "クリップボード：OFF");
  EXPECT_EQ(button("-background"), "lightgray");
  EXPECT_EQ(button("-font"), "Arial 14");
}

struct OfferCase {
  const char* name;
  const char* clipboard;
  const char* field_after;  // the word field right after switching on
  const char* last_after;   // last_clipboard then
};

class SwitchOnTest : public ClipboardWindowTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SwitchOnTest, TakesTheTrimmedClipboardTextAtOnce) {
  const OfferCase& c = GetParam();
  serve(read_fixture("noun_zena.html"));
  type_word("původní");
  foreign.offer(c.clipboard);

  toggle();  // no further event processing: the first check runs inside the switch
  EXPECT_EQ(field(), c.field_after);
  EXPECT_EQ(last_clipboard(), c.last_after);
  EXPECT_EQ(server->request_count(), 0u);
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, SwitchOnTest,
    ::testing::Values(OfferCase{"plain_word", "kočka", "kočka", "kočka"},
                      OfferCase{"blanks_around", "  \t kočka \n", "kočka", "kočka"},
                      OfferCase{"unicode_blanks_around", "\u3000pes\u00a0", "pes", "pes"},
                      OfferCase{"inner_space_and_line_break", " jednotné číslo\nmnožné ",
                                "jednotné číslo\nmnožné", "jednotné číslo\nmnožné"},
                      OfferCase{"blank_only", " \n\t\u3000 ", "původní", ""},
                      // A word copied out of a sentence comes without the marks around it.
                      OfferCase{"comma_after", "Voda, ", "Voda", "Voda"},
                      OfferCase{"quotes_and_full_stop", "\u3000„kůň“.\n", "kůň", "kůň"},
                      OfferCase{"marks_only", " „,.“ () ", "původní", ""}),
    czt_test::CaseName());

TEST_F(ClipboardWindowTest, TheSameWordWithOtherMarksIsNotTakenAgain) {
  foreign.offer("voda,");
  toggle();
  ASSERT_EQ(field(), "voda");
  type_word("kočka");
  foreign.offer("(voda)");
  pump(1200);
  EXPECT_EQ(field(), "kočka");
  EXPECT_EQ(last_clipboard(), "voda");
}

TEST_F(ClipboardWindowTest, ChecksAgainEverySecondWhileOn) {
  serve(read_fixture("noun_zena.html"));
  foreign.offer("první");
  auto before_on = Clock::now();
  toggle();
  auto after_on = Clock::now();
  ASSERT_EQ(field(), "první");

  foreign.offer("druhý");
  ASSERT_TRUE(field_becomes("druhý", milliseconds(1500)));
  auto taken = Clock::now();
  EXPECT_GE(taken - before_on, milliseconds(990));
  EXPECT_LE(taken - after_on, milliseconds(1250));

  foreign.offer("třetí");
  auto offered = Clock::now();
  ASSERT_TRUE(field_becomes("třetí", milliseconds(1500)));
  EXPECT_LE(Clock::now() - offered, milliseconds(1100));
  EXPECT_EQ(last_clipboard(), "třetí");
  EXPECT_EQ(server->request_count(), 0u);  // the watch never looks a word up
}

TEST_F(ClipboardWindowTest, TextTakenOnceIsNotTakenAgainEvenAcrossOffAndOn) {
  foreign.offer("pes");
  toggle();
  ASSERT_EQ(field(), "pes");

  type_word("kočka");      // the user edits the field between two checks
  foreign.offer(" pes ");  // the same text once trimmed, from a new owner
  pump(1200);
  EXPECT_EQ(field(), "kočka");

  toggle();
  toggle();  // the check at switch-on sees the text taken before
  EXPECT_EQ(field(), "kočka");
  EXPECT_EQ(last_clipboard(), "pes");
}

TEST_F(ClipboardWindowTest, SwitchingOffStopsTheChecksAndOnCatchesUp) {
  foreign.offer("první");
  toggle();
  ASSERT_EQ(field(), "první");
  toggle();

  foreign.offer("druhý");
  pump(2200);
  EXPECT_EQ(field(), "první");
  EXPECT_EQ(last_clipboard(), "první");

  toggle();  // text copied while the watch was off is taken at switch-on
  EXPECT_EQ(field(), "druhý");
}

// The window itself owns the clipboard with a handler that counts the reads.
TEST_F(ClipboardWindowTest, OffAndOnWithinAPeriodKeepsOneChainOfChecks) {
  tk->call({"set", "::clipboard_reads", 0});
  tk->call({"proc", "::count_clipboard_read", "offset max", "incr ::clipboard_reads; return {}"});
  tk->call({"selection", "own", "-selection", "CLIPBOARD", "."});
  tk->call({"selection", "handle", "-selection", "CLIPBOARD", ".", "::count_clipboard_read"});
  auto reads = [&] { return std::stoi(tk->get_var("::clipboard_reads")); };

  for (int i = 0; i < 4; ++i) {
    toggle();
    pump(100);
  }
  toggle();  // on/off/on/off/on: three reads at switch-on
  auto last_on = Clock::now();
  ASSERT_TRUE(window->clipboard_watch().is_on());
  ASSERT_EQ(reads(), 3);

  // One chain: one read a second after the last switch-on, not one per switch-on.
  pump_until(*tk, last_on + milliseconds(3500));
  EXPECT_EQ(reads(), 6);

  toggle();
  pump(1500);
  EXPECT_EQ(reads(), 6);
  tk->call({"selection", "clear", "-selection", "CLIPBOARD"});
}

TEST_F(ClipboardWindowTest, EmptyClipboardChangesNothingAndChecksGoOn) {
  foreign.offer("první");
  toggle();
  ASSERT_EQ(field(), "první");

  foreign.stop_all();  // nobody owns the clipboard now
  ASSERT_FALSE(read_system_clipboard(*tk).ok);
  pump(1200);
  EXPECT_EQ(field(), "první");
  EXPECT_EQ(last_clipboard(), "první");

  foreign.offer("druhý");
  EXPECT_TRUE(field_becomes("druhý", milliseconds(1500)));
}

// Another program's text with bytes that are not UTF-8 reaches the site with each
// ill-formed sequence as U+FFFD, by either way into the word field; Tk's own reading
// would make "\xFF" the letter "ÿ", sent as %C3%BF.
enum class Way { kPasteKey, kWatch };

struct IllFormedCase {
  const char* name;
  Way way;
};

class IllFormedClipboardTest : public ClipboardWindowTest,
                               public ::testing::WithParamInterface<IllFormedCase> {};

TEST_P(IllFormedClipboardTest, ReachesTheSiteAsReplacementCharacters) {
  serve(read_fixture("no_table.html"));
  foreign.offer("ze\xFFna\xC5");
  type_word("");
  if (GetParam().way == Way::kPasteKey) {
    press_with(app::Widgets::kEntry, "Control", "v");
  } else {
    toggle();
  }
  EXPECT_EQ(field(), "ze\uFFFDna\uFFFD");
  press_key(app::Widgets::kEntry, "Return");
  ASSERT_EQ(server->request_count(), 1u);
  EXPECT_EQ(server->request_targets()[0], "/?slovo=ze%EF%BF%BDna%EF%BF%BD");
}

INSTANTIATE_TEST_SUITE_P(Clipboard, IllFormedClipboardTest,
                         ::testing::Values(IllFormedCase{"paste_key", Way::kPasteKey},
                                           IllFormedCase{"clipboard_watch", Way::kWatch}),
                         czt_test::CaseName());

TEST_F(ClipboardWindowTest, WordCopiedFromTheGridLandsInTheFieldWithoutALookup) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  foreign.offer("začátek");
  toggle();
  ASSERT_EQ(field(), "začátek");

  double_click(*tk, window->grid().cells()[22], "1.1");  // "ženou"
  press_ctrl_c(*tk, ".");
  auto copied = Clock::now();
  ASSERT_TRUE(field_becomes("ženou", milliseconds(1500)));
  EXPECT_LE(Clock::now() - copied, milliseconds(1100));

  pump(300);
  EXPECT_EQ(server->request_count(), 1u);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(cell_texts()[4], "žena");  // the grid still shows the earlier table
  EXPECT_EQ(window->original_query_word(), "žena");
}

// The program's own copies of the whole table are for other programs; the watch
// leaves them alone, on each check and at switch-on, while a word copied from the
// grid with Ctrl+C still lands.
enum class OwnCopy { kTableKey, kTableMenuItem, kFlashcardMenuItem };

struct OwnCopyCase {
  const char* name;
  OwnCopy how;
};

class OwnCopyTest : public ClipboardWindowTest,
                    public ::testing::WithParamInterface<OwnCopyCase> {};

TEST_P(OwnCopyTest, TheWatchLeavesTheTableCopiesAloneAndTakesACopiedWord) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  foreign.offer("začátek");
  toggle();
  ASSERT_EQ(field(), "začátek");

  switch (GetParam().how) {
    case OwnCopy::kTableKey:
      press_with(".", "Control-Shift", "C");
      break;
    case OwnCopy::kTableMenuItem:
      tk->call({app::Widgets::kTableMenu, "invoke", 0});
      break;
    case OwnCopy::kFlashcardMenuItem:
      tk->call({app::Widgets::kTableMenu, "invoke", 1});
      break;
  }
  const ClipboardRead copied = read_system_clipboard(*tk);
  ASSERT_TRUE(copied.ok);
  ASSERT_THAT(copied.data, ::testing::HasSubstr("\n"));  // the whole table, not a word
  ASSERT_THAT(status(), ::testing::StartsWith("コピーしました: "));

  pump(2200);  // two checks
  EXPECT_EQ(field(), "začátek");
  EXPECT_EQ(last_clipboard(), "začátek");
  toggle();
  toggle();  // the check at switch-on leaves it alone too
  EXPECT_EQ(field(), "začátek");

  double_click(*tk, window->grid().cells()[22], "1.1");  // "ženou"
  press_ctrl_c(*tk, ".");
  EXPECT_TRUE(field_becomes("ženou", milliseconds(1500)));
  EXPECT_EQ(server->request_count(), 1u);
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Clipboard, OwnCopyTest,
                         ::testing::Values(OwnCopyCase{"ctrl_shift_c", OwnCopy::kTableKey},
                                           OwnCopyCase{"menu_table", OwnCopy::kTableMenuItem},
                                           OwnCopyCase{"menu_flashcards",
                                                       OwnCopy::kFlashcardMenuItem}),
                         czt_test::CaseName());

}  // namespace
}  // namespace czt_test
