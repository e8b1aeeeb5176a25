// How words sound, through the real window: the pronunciation line under the
// meaning line and the form cells' tooltips after a lookup; Ctrl+P and the ▶ button
// saying the marked word, else the typed word the table holds, else the base form,
// checked by the phoneme string that reaches the engine, with a sound server of the
// test's own (tests/support/pulse_server.h); without one, the status line says so
// at once and the window goes on.
#include <mutex>
#include <string>
#include <vector>

#include "app/speech_failure_text.h"
#include "event_loop.h"
#include "pulse_server.h"
#include "scratch_folder.h"
#include "window_events.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using W = app::Widgets;
using std::chrono::milliseconds;

class PronunciationWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    serve_words({{"potoka", "noun_potok.html"},
                 {"potok", "noun_potok.html"},
                 {"potoky", "noun_potok.html"},
                 {"horský", "noun_potok.html"},
                 {"patřit", "verb_patrit.html"},
                 {"patří", "verb_patrit.html"},
                 {"žena", "noun_zena.html"}});
    window->voice().observe([this](const std::string& phonemes) {
      std::lock_guard<std::mutex> lock(mutex_);
      said_.push_back(phonemes);
    });
  }

  std::string line() { return tk->get_var(app::kPronunciationVar); }
  bool line_shown() { return tk->call({"winfo", "manager", W::kPronunciationFrame}) == "pack"; }

  // The phoneme strings that reached the engine so far.
  std::vector<std::string> said() {
    std::lock_guard<std::mutex> lock(mutex_);
    return said_;
  }
  // Runs the event loop until `count` words have reached the engine and the voice is
  // idle again.
  bool wait_for_words(size_t count) {
    return pump_while_not(
        *tk, [&] { return said().size() >= count && !window->voice().busy(); }, milliseconds(5000));
  }

  std::string cell_with(const std::string& text) {
    for (const std::string& cell : window->grid().cells())
      if (cell_text(cell) == text) return cell;
    ADD_FAILURE() << "no cell " << text;
    return window->grid().cells().at(0);
  }

  // The tooltip of `widget` after the pointer rests on it; "" when none shows. A
  // crossing event of the X server's own pointer may cancel the wait once, so a
  // tooltip expected is waited for `attempts` times.
  std::string tooltip_of(const std::string& widget, int attempts = 3) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
      window->tooltip().hide();
      tk->call({"event", "generate", widget, "<Enter>", "-x", 5, "-y", 5});
      if (pump_while_not(
              *tk, [this] { return window->tooltip().showing(); }, milliseconds(1500)))
        return window->tooltip().text();
    }
    return "";
  }

  std::mutex mutex_;
  std::vector<std::string> said_;
};

// With a sound server: what is said is heard.
class SpeakingWindowTest : public PronunciationWindowTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    server_ = std::make_unique<PulseServer>(scratch_.file("pulse"));
    ASSERT_TRUE(server_->ready()) << server_->log();
    use_sound_server(server_->address());
    PronunciationWindowTest::SetUp();
  }

  ScratchFolder scratch_;
  std::unique_ptr<PulseServer> server_;
};

struct LineCase {
  const char* name;
  const char* word;
  const char* line;
};

class PronunciationLineAfterLookup : public PronunciationWindowTest,
                                     public ::testing::WithParamInterface<LineCase> {};

TEST_P(PronunciationLineAfterLookup, GivesTheBaseFormsIpaThenTheTypedWords) {
  look_up(GetParam().word);
  ASSERT_TRUE(dialogs.empty());
  EXPECT_EQ(line(), GetParam().line);
  EXPECT_TRUE(line_shown());
}

INSTANTIATE_TEST_SUITE_P(
    Words, PronunciationLineAfterLookup,
    ::testing::Values(LineCase{"base_form_typed", "potok", "発音：[ˈpotok]"},
                      LineCase{"another_form_typed", "potoka", "発音：[ˈpotok]　potoka [ˈpotoka]"},
                      LineCase{"typed_word_not_in_the_table", "horský",
                               "発音：[ˈpotok]　horský [ˈɦorskiː]"},
                      // ř after t is voiceless.
                      LineCase{"verb_infinitive", "patřit", "発音：[ˈpatr̝̊ɪt]"},
                      LineCase{"verb_form", "patří", "発音：[ˈpatr̝̊ɪt]　patří [ˈpatr̝̊iː]"}),
    CaseName());

TEST_F(PronunciationWindowTest, StandsUnderTheOtherLinesAndGoesWithTheTable) {
  look_up("potoka");
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kContainer}),
              ::testing::ElementsAre(W::kLemmaLabel, W::kFormLabel, W::kModelLabel,
                                     W::kPronunciationFrame, W::kTableArea));
  // The button first, then the line; both zoom with the table.
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kPronunciationFrame}),
              ::testing::ElementsAre(W::kSpeakButton, W::kPronunciationLabel));
  EXPECT_EQ(tk->call({W::kSpeakButton, "cget", "-text"}), "▶");
  EXPECT_EQ(tk->call({W::kPronunciationLabel, "cget", "-font"}), view::kCellFont);
  EXPECT_EQ(tooltip_of(W::kSpeakButton), "単語を発音します（Ctrl+P）");

  look_up("pes");  // nothing found: the dialog, then the line goes with the table
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(line_shown());

  look_up("potok");
  ASSERT_TRUE(line_shown());
  server->set_default(
      [](const ReceivedRequest&) { return html_page(read_fixture("homonyms_jet.html")); });
  look_up("jet");  // candidates offered: the line goes too
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(line_shown());
}

TEST_F(PronunciationWindowTest, EachFormCellsTooltipGivesItsFormsIpa) {
  look_up("potoka");
  EXPECT_EQ(tooltip_of(cell_with("potoku, potoce")), "発音：[ˈpotoku], [ˈpotot͡sɛ]");
  EXPECT_EQ(tooltip_of(cell_with("potokům")), "発音：[ˈpotokuːm]");
  // Headers name places: no pronunciation.
  EXPECT_EQ(tooltip_of(cell_with("6. pád(６格・前置格)"), 1), "");
  // The cells of the next table have tooltips of their own.
  look_up("žena");
  EXPECT_EQ(tooltip_of(cell_with("ženou")), "発音：[ˈʒɛnou̯]");
}

TEST_F(SpeakingWindowTest, CtrlPAndTheButtonSayTheMarkedTheTypedOrTheBaseForm) {
  MonitorRecording recording(*server_, scratch_.file("heard.raw"), 22050);
  ASSERT_TRUE(recording.recording());
  look_up("potoka");
  // The typed word, which the table holds.
  press_with(W::kEntry, "Control", "p");
  ASSERT_TRUE(wait_for_words(1));
  // A word marked in the table.
  double_click(*tk, cell_with("potoku, potoce"), "1.10");
  click(W::kSpeakButton);
  ASSERT_TRUE(wait_for_words(2));
  // The mark of an earlier table does not count: the typed word again.
  look_up("potoky");
  press_with(W::kEntry, "Control", "p");
  ASSERT_TRUE(wait_for_words(3));
  // A typed word the table does not hold: the base form.
  look_up("horský");
  click(W::kSpeakButton);
  ASSERT_TRUE(wait_for_words(4));
  EXPECT_EQ(said(), (std::vector<std::string>{"p|'o|t|o|k|a", "p|'o|t|o|ts|e", "p|'o|t|o|k|i",
                                              "p|'o|t|o|k"}));
  EXPECT_EQ(status(), "") << "no failure reported";
  pump(200);  // the monitor's latency
  // Four words of two syllables, one after another: well over a second of sound.
  EXPECT_GT(sounding_ms(recording.finish(), 22050), 1000);
}

TEST_F(SpeakingWindowTest, APressWhileAWordIsSaidSaysTheNewOne) {
  look_up("patří");
  for (int i = 0; i < 3; ++i) press_with(W::kEntry, "Control", "p");
  double_click(*tk, cell_with("patříme"), "1.2");
  press_with(W::kEntry, "Control", "p");
  ASSERT_TRUE(pump_while_not(
      *tk, [&] { return !said().empty() && said().back() == "p|'a|t|R^/|i:|m|e"; },
      milliseconds(5000)));
  EXPECT_TRUE(pump_while_not(
      *tk, [&] { return !window->voice().busy(); }, milliseconds(5000)));
  EXPECT_LE(said().size(), 4u);
  EXPECT_EQ(status(), "");
}

TEST_F(SpeakingWindowTest, ClosingTheWindowWhileAWordIsSaidEndsCleanly) {
  look_up("potoka");
  press_with(W::kEntry, "Control", "p");
  ASSERT_TRUE(pump_while_not(
      *tk, [&] { return !said().empty(); }, milliseconds(5000)));
  ASSERT_TRUE(window->voice().busy());
  const auto start = Clock::now();
  window.reset();
  EXPECT_LE(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count(),
            500 * kSanitizerSlowdown);
  pump(200);  // a poll that was due finds the voice gone
}

TEST_F(PronunciationWindowTest, WithoutASoundServerTheStatusLineSaysSoAtOnce) {
  ScratchFolder scratch;
  use_sound_server("unix:" + scratch.file("no-server"));
  look_up("potoka");
  const auto start = Clock::now();
  press_with(W::kEntry, "Control", "p");
  EXPECT_LE(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count(),
            300 * kSanitizerSlowdown)
      << "the press waited";
  ASSERT_TRUE(pump_while_not(
      *tk, [&] { return !status().empty(); }, milliseconds(2000)));
  EXPECT_THAT(status(),
              ::testing::StartsWith(
                  "音声を再生できません：サウンドサーバーか音声出力装置に接続できません"));
  EXPECT_EQ(status().find('\n'), std::string::npos);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_TRUE(said().empty()) << "no engine without sound";
  // The window goes on.
  look_up("žena");
  EXPECT_EQ(line(), "発音：[ˈʒɛna]");
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(PronunciationWindowTest, WithoutATableNothingIsSaid) {
  press_with(W::kEntry, "Control", "p");
  EXPECT_EQ(status(), "発音する単語がありません。");
  pump(200);
  EXPECT_TRUE(said().empty());
  EXPECT_FALSE(window->voice().busy());
}

}  // namespace
}  // namespace czt_test
