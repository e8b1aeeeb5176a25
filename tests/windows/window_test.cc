// The real window on Windows, driven as a user drives it: a lookup, the homonym
// candidates, a word selected and copied, the clipboard watch, a column dragged
// wider and the words meant. The site is the loopback stand-in the runner starts
// (CZT_TLS_TEST_PORT; see loopback_site.py), trusted through the test CA and
// reached as localhost. The binary stands beside the spelling dictionary.
//
// The clipboard is Windows' own, read and written here through the Win32 API as
// another program would. Message boxes are Tk's drawn ones, which the driver reads
// and dismisses; Windows' native box is outside the toolkit's widget tree.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/speech_failure_text.h"
#include "event_loop.h"
#include "view/table_grid.h"
#include "window_driver.h"
#include "window_events.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;

constexpr size_t kZena = 4;
constexpr size_t kZenou = 22;

// The Unicode text on Windows' clipboard; "" when there is none.
std::string windows_clipboard_text() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
      if (n > 1) {
        out.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
        out.resize(static_cast<size_t>(n - 1));
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return out;
}

// Puts UTF-8 `text` on Windows' clipboard, as another program does.
void put_on_windows_clipboard(const std::string& text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(n) * sizeof(wchar_t));
  ASSERT_NE(memory, nullptr);
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, static_cast<wchar_t*>(GlobalLock(memory)), n);
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!taken) GlobalFree(memory);
  ASSERT_TRUE(taken);
}

class WindowsWindowTest : public WindowDriver {
 protected:
  void SetUp() override {
    // Copied at once: the first interpreter rewrites the environment block.
    const char* port_variable = std::getenv("CZT_TLS_TEST_PORT");
    ASSERT_NE(port_variable, nullptr)
        << "run through tests/windows/run-wine-suites.sh, which starts the site";
    const std::string port = port_variable;
    tk = &shared_interp();
    tk->call({"interp", "alias", "", "tk_messageBox", "", "::tk::MessageBox"});
    open_window("https://localhost:" + port);
  }

  std::string cell(size_t i) { return window->grid().cells().at(i); }
  std::string field() { return tk->call({app::Widgets::kEntry, "get"}); }
};

TEST_F(WindowsWindowTest, LookupDrawsTheGlossedTableWithTheWordHighlighted) {
  look_up("žena");

  EXPECT_TRUE(dialogs.empty());
  ASSERT_EQ(window->grid().cells().size(), 24u);
  auto texts = cell_texts();
  EXPECT_EQ(texts[1], "jednotné číslo(単数)");
  EXPECT_EQ(texts[3], "1. pád(１格・主格)");
  EXPECT_EQ(texts[kZena], "žena");
  EXPECT_EQ(lemma(), "原形（分綴）：že-na");
  EXPECT_THAT(tag_ranges(cell(kZena), "queryhl"), ElementsAre("1.0", "1.4"));
  EXPECT_TRUE(tag_ranges(cell(kZena + 1), "queryhl").empty());  // "ženy"
}

// The pronunciation line shows in every build; the ▶ button only where the build
// carries espeak-ng. Without espeak-ng Ctrl+P says that nothing plays; with it,
// Wine has no sound device, which the status line tells as well.
TEST_F(WindowsWindowTest, PronunciationLineAndCtrlPTellWhetherSoundPlays) {
  look_up("žena");
  EXPECT_EQ(tk->get_var(app::kPronunciationVar), "発音：[ˈʒɛna]");
  EXPECT_EQ(tk->call({"winfo", "manager", app::Widgets::kPronunciationFrame}), "pack");
  const bool button = tk->call({"winfo", "manager", app::Widgets::kSpeakButton}) == "pack";
  EXPECT_EQ(button, app::WordVoice::can_speak());
  press_with(app::Widgets::kEntry, "Control", "p");
  ASSERT_TRUE(pump_while_not(
      *tk, [this] { return !status().empty(); }, std::chrono::milliseconds(3000)));
  if (app::WordVoice::can_speak()) {
    EXPECT_EQ(status().rfind(app::kSpeechFailurePrefix, 0), 0u) << status();
  } else {
    EXPECT_EQ(status(), app::kNoSpeechText);
  }
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(WindowsWindowTest, CandidateClickShowsTheEntrysTable) {
  look_up("jet");
  ASSERT_TRUE(homonyms_shown());
  EXPECT_THAT(block_labels(app::Widgets::kHomonymFrame),
              ElementsAre("jet1", "jet2", "jít", "jet2"));
  EXPECT_TRUE(window->grid().cells().empty());

  click(candidate_buttons().at(0));

  EXPECT_TRUE(dialogs.empty());
  EXPECT_FALSE(homonyms_shown());
  ASSERT_EQ(window->grid().cells().size(), 18u);
  EXPECT_EQ(cell_texts()[4], "jedu");
  EXPECT_EQ(lemma(), "原形（分綴）：jet");
}

TEST_F(WindowsWindowTest, DoubleClickedWordIsCopiedToTheWindowsClipboard) {
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  put_on_windows_clipboard("předtím");

  double_click(*tk, cell(kZenou), "1.2");
  EXPECT_EQ(window->selection().current_selection(), "ženou");
  press_ctrl_c(*tk, ".");

  EXPECT_EQ(windows_clipboard_text(), "ženou");
  EXPECT_EQ(status(), "コピーしました: ženou");
}

TEST_F(WindowsWindowTest, ClipboardWatchTakesWhatAnotherProgramCopies) {
  put_on_windows_clipboard(" kočka\r\n");
  click(app::Widgets::kClipboardButton);
  ASSERT_TRUE(window->clipboard_watch().is_on());
  EXPECT_EQ(field(), "kočka");

  put_on_windows_clipboard("přítel");
  EXPECT_TRUE(pump_while_not(
      *tk, [&] { return field() == "přítel"; }, std::chrono::milliseconds(3000)))
      << "the word field holds '" << field() << "'";

  click(app::Widgets::kClipboardButton);
  put_on_windows_clipboard("pes");
  pump(1500);
  EXPECT_EQ(field(), "přítel");
}

TEST_F(WindowsWindowTest, DraggingAGripWidensItsColumn) {
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  const std::string grip = tk->call_list({"winfo", "children", app::Widgets::kSizerFrame}).at(1);
  const int m = std::max(1, std::stoi(tk->call({"font", "measure", view::kCellFont, "M"})));
  auto pointer = [&](const char* type, int root_x, int state) {
    tk->call({"event", "generate", grip, type, "-x", 3, "-y", 3, "-rootx", root_x, "-rooty", 200,
              "-state", state});
  };

  pointer("<ButtonPress-1>", 640, 0);
  pointer("<Motion>", 640 + 3 * 3 * m, 256);  // three characters: three "M" widths each
  pointer("<ButtonRelease-1>", 640 + 3 * 3 * m, 256);

  const auto& widths = window->grid().column_widths();
  EXPECT_THAT(std::vector<int>(widths.begin(), widths.end()), ElementsAre(20, 23, 20));
  EXPECT_EQ(tk->call({cell(kZena), "cget", "-width"}), "23");
}

TEST_F(WindowsWindowTest, WordTypedWithoutMarksOffersTheWordMeant) {
  look_up("zena");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  ASSERT_TRUE(suggestions_shown());
  auto words = block_labels(app::Widgets::kSuggestionFrame);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], "žena");

  click(block_buttons(app::Widgets::kSuggestionFrame).at(0));

  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(suggestions_shown());
  EXPECT_EQ(window->grid().cells().size(), 24u);
  EXPECT_EQ(field(), "žena");
}

}  // namespace
}  // namespace czt_test
