// The learner's notebook through the real window: Ctrl+S saves the shown entry, the
// history outlives the window (failures and steps add nothing), the notebook window
// lists, filters, opens and deletes by keyboard alone, and a word the site cannot be
// reached for is shown from the notebook. Each test has a notebook file of its own.
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "../anki/anki_stand_in.h"
#include "anki/anki_file.h"
#include "app/notebook_texts.h"
#include "app/word_voice.h"
#include "notebook/notebook_store.h"
#include "window_events.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using W = app::Widgets;
using N = app::NotebookWindow::Paths;

class NotebookWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    std::string name =
        (std::filesystem::temp_directory_path() / "czt-notebook-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    WindowTest::SetUp();
    serve_words(
        {{"potoka", "noun_potok.html"}, {"patří", "verb_patrit.html"}, {"žena", "noun_zena.html"}});
    reopen(server->base_url());
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path notebook_file() const {
    return folder_ / "czech-tables" / "notebook.sqlite3";
  }

  // The window built anew on this test's notebook, as at the next start of the program.
  void reopen(const std::string& base_url) {
    window.reset();
    destroy_widgets();
    window = std::make_unique<app::MainWindow>(*tk, site_at(base_url, data_timeout_s),
                                               files::dictionary_folder(), meaning_folder,
                                               notebook_file());
    tk->update();
  }

  std::string status() { return tk->get_var(app::kStatusVar); }
  std::string field() { return tk->call({W::kEntry, "get"}); }
  std::vector<std::string> listed_words() {
    std::vector<std::string> words;
    for (const auto& item : tk->call_list({N::kList, "children", ""}))
      words.push_back(tk->call_list({N::kList, "item", item, "-values"}).at(0));
    return words;
  }
  static std::string target(const std::string& word) { return reader::word_page_url("/", word); }

  std::filesystem::path folder_;
};

TEST_F(NotebookWindowTest, CtrlSSavesTheShownEntryOnceAndConfirms) {
  press_with(W::kEntry, "Control", "s");
  EXPECT_EQ(status(), "保存する表がありません。");
  look_up("potoka");
  press_with(window->grid().cells().at(0), "Control", "s");
  EXPECT_EQ(status(), "単語帳に保存しました: potoka");
  look_up("žena");
  look_up("potoka");
  click(W::kSaveButton);  // the button does the same; saving again updates
  const std::vector<notebook::SavedLine> lines = window->notebook().saved_lines();
  ASSERT_EQ(lines.size(), 1u);
  const auto saved = window->notebook().saved(lines[0].id);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->word, "potoka");
  EXPECT_EQ(saved->base_form, "po-tok");
  EXPECT_EQ(saved->gender, "m. neživ.");
  EXPECT_EQ(saved->form, "potoka：単数 ２格・生格");
  ASSERT_EQ(saved->rows.size(), 8u);
  EXPECT_THAT(saved->rows[2], ElementsAre("2. pád", "potoka", "potoků"));
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(NotebookWindowTest, HistoryOutlivesTheWindowWithoutFailuresOrSteps) {
  look_up("potoka");
  look_up("neznámé");  // found nothing: a dialog, and no history
  look_up("patří");
  press_with(W::kEntry, "Alt", "Left");   // potoka again
  press_with(W::kEntry, "Alt", "Right");  // patří again
  look_up("žena");
  ASSERT_EQ(dialogs.size(), 1u);
  std::vector<std::string> kept;
  for (const auto& h : window->notebook().history()) kept.push_back(h.word);
  EXPECT_THAT(kept, ElementsAre("potoka", "patří", "žena"));

  reopen(server->base_url());
  server->clear_requests();
  press_key(W::kEntry, "Up");
  EXPECT_EQ(field(), "žena");
  press_key(W::kEntry, "Up");
  EXPECT_EQ(field(), "patří");
  press_key(W::kEntry, "Up");
  EXPECT_EQ(field(), "potoka");
  press_key(W::kEntry, "Up");
  EXPECT_EQ(field(), "potoka");
  EXPECT_EQ(server->request_count(), 0u);
  press_with(W::kEntry, "Alt", "Left");
  EXPECT_THAT(server->request_targets(), ElementsAre(target("patří")));
  EXPECT_EQ(window->notebook().history().size(), 3u) << "a step was recorded";
}

TEST_F(NotebookWindowTest, HistorySwitchedOffAndClearedInTheNotebookWindow) {
  look_up("potoka");
  press_with(W::kEntry, "Control", "b");
  ASSERT_TRUE(tk->exists(N::kTop));
  EXPECT_EQ(tk->call_list({N::kHistoryList, "children", ""}).size(), 1u);
  tk->call({N::kKeepHistory, "invoke"});
  EXPECT_EQ(tk->get_var(app::NotebookWindow::kKeepVar), "0");
  look_up("žena");
  EXPECT_EQ(window->notebook().history().size(), 1u);
  tk->call({N::kClearHistory, "invoke"});
  EXPECT_TRUE(window->notebook().history().empty());
  EXPECT_TRUE(tk->call_list({N::kHistoryList, "children", ""}).empty());
  type_word("typed");
  press_key(W::kEntry, "Up");
  EXPECT_EQ(field(), "typed") << "Up still offers a cleared word";
  // The switch stays off at the next start.
  reopen(server->base_url());
  look_up("patří");
  EXPECT_TRUE(window->notebook().history().empty());
}

TEST_F(NotebookWindowTest, NotebookWindowByKeyboardFiltersOpensAndDeletes) {
  for (const char* word : {"potoka", "žena", "patří"}) {
    look_up(word);
    press_with(W::kEntry, "Control", "s");
  }
  press_with(W::kEntry, "Control", "b");
  ASSERT_TRUE(tk->exists(N::kTop));
  EXPECT_EQ(tk->call({"focus"}), N::kFilter);
  EXPECT_THAT(listed_words(), ElementsAre("patří", "žena", "potoka"));
  // The filter: a base form without its hyphenation, in any case.
  tk->call({N::kFilter, "insert", "end", "PO"});
  press_key(N::kFilter, "T");
  EXPECT_THAT(listed_words(), ElementsAre("potoka"));
  tk->call({N::kFilter, "delete", 0, "end"});
  press_key(N::kFilter, "BackSpace");
  EXPECT_THAT(listed_words(), ElementsAre("patří", "žena", "potoka"));

  // Down into the list, Down to žena, Return opens it without a request.
  server->clear_requests();
  press_key(N::kFilter, "Down");
  press_key(N::kList, "Down");
  press_key(N::kList, "Return");
  EXPECT_EQ(server->request_count(), 0u);
  EXPECT_EQ(field(), "žena");
  EXPECT_EQ(window->original_query_word(), "žena");
  EXPECT_EQ(tk->get_var(app::kLemmaVar), "原形（分綴）：že-na");
  EXPECT_THAT(status(), HasSubstr("単語帳の表（"));
  EXPECT_THAT(status(), HasSubstr("保存）"));
  EXPECT_FALSE(window->grid().cells().empty());
  // A lookup from the site takes the saved mark away.
  look_up("patří");
  EXPECT_EQ(status(), "");
  tk->call({"focus", "-force", N::kList});

  // Delete removes it; the next line is selected; Escape closes the window.
  press_key(N::kList, "Delete");
  EXPECT_THAT(listed_words(), ElementsAre("patří", "potoka"));
  EXPECT_EQ(window->notebook().saved_lines().size(), 2u);
  EXPECT_EQ(tk->call_list({N::kList, "selection"}).size(), 1u);
  press_key(N::kList, "Escape");
  EXPECT_EQ(tk->call({"wm", "state", N::kTop}), "withdrawn");
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(NotebookWindowTest, FilterFindsWordsTypedWithoutMarksAndStartsEmptyAtEachOpening) {
  for (const char* word : {"potoka", "žena", "patří"}) {
    look_up(word);
    press_with(W::kEntry, "Control", "s");
  }
  press_with(W::kEntry, "Control", "b");
  auto type_filter = [&](const std::string& text) {
    tk->call({N::kFilter, "delete", 0, "end"});
    tk->call({N::kFilter, "insert", "end", text.substr(0, text.size() - 1)});
    press_key(N::kFilter, text.substr(text.size() - 1));  // the last letter by key
  };
  auto no_match_shown = [&] { return tk->call({"winfo", "ismapped", N::kNoMatch}) == "1"; };
  type_filter("zen");
  EXPECT_THAT(listed_words(), ElementsAre("žena"));
  type_filter("PATRI");
  EXPECT_THAT(listed_words(), ElementsAre("patří"));
  EXPECT_FALSE(no_match_shown());
  type_filter("xyz");
  EXPECT_TRUE(listed_words().empty());
  ASSERT_TRUE(no_match_shown());
  EXPECT_EQ(tk->call({N::kNoMatch, "cget", "-text"}), "該当する単語はありません");

  // Ctrl+A selects the filter's whole text, as in the word field.
  press_with(N::kFilter, "Control", "a");
  ASSERT_EQ(tk->call({N::kFilter, "selection", "present"}), "1");
  EXPECT_EQ(tk->call({N::kFilter, "index", "sel.first"}), "0");
  EXPECT_EQ(tk->call({N::kFilter, "index", "sel.last"}), "3");

  // Closed with a filter left, opened again: every saved word is there.
  press_key(N::kFilter, "Escape");
  press_with(W::kEntry, "Control", "b");
  EXPECT_EQ(tk->call({N::kFilter, "get"}), "");
  EXPECT_THAT(listed_words(), ElementsAre("patří", "žena", "potoka"));
  EXPECT_FALSE(no_match_shown());
}

// A message of the window's own about the word shown goes when the next lookup
// starts, whatever that lookup finds; a copy's confirmation keeps its own timing.
TEST_F(NotebookWindowTest, AMessageAboutTheShownWordGoesWhenTheNextLookupStarts) {
  look_up("potoka");
  press_with(W::kEntry, "Control", "s");
  ASSERT_EQ(status(), "単語帳に保存しました: potoka");
  look_up("neznámé");  // nothing found: the dialog, and no table
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(status(), "");

  // The saved table's mark, then a lookup that fails.
  press_with(W::kEntry, "Control", "b");
  press_key(N::kFilter, "Down");
  press_key(N::kList, "Return");
  ASSERT_THAT(status(), HasSubstr("単語帳の表（"));
  server->set_default(respond(500, "Internal Server Error"));
  look_up("potoka");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].title, "エラー");
  EXPECT_EQ(status(), "");

  // A word copied from the table: its confirmation outlasts the next lookup's start.
  serve_words({{"potoka", "noun_potok.html"}, {"žena", "noun_zena.html"}});
  look_up("potoka");
  const std::string cell = window->grid().cells().at(4);
  double_click(*tk, cell, "1.1");
  press_ctrl_c(*tk, cell);
  ASSERT_THAT(status(), HasSubstr("コピーしました: "));
  look_up("žena");
  EXPECT_THAT(status(), HasSubstr("コピーしました: "));
}

// Delete and clear act at once, and the last of them can be undone until the window
// closes: the entries come back whole, with their dates.
TEST_F(NotebookWindowTest, DeletingAndClearingCanBeUndoneUntilTheWindowCloses) {
  for (const char* word : {"potoka", "žena", "patří"}) {
    look_up(word);
    press_with(W::kEntry, "Control", "s");
  }
  const std::vector<notebook::SavedLine> before = window->notebook().saved_lines();
  std::vector<table::TableRows> rows_before;
  for (const notebook::SavedLine& line : before)
    rows_before.push_back(window->notebook().saved(line.id)->rows);
  press_with(W::kEntry, "Control", "b");
  auto undo_enabled = [&] { return tk->call({N::kUndoButton, "cget", "-state"}) == "normal"; };
  auto notebook_status = [&] { return tk->get_var(app::NotebookWindow::kStatusVar); };
  EXPECT_EQ(tk->call({N::kUndoButton, "cget", "-text"}), "元に戻す");
  EXPECT_FALSE(undo_enabled());

  const std::vector<std::string> items = tk->call_list({N::kList, "children", ""});
  ASSERT_EQ(items.size(), 3u);
  tk->call({N::kList, "selection", "set", tk::Arg::list({items[1], items[2]})});
  press_key(N::kList, "Delete");
  EXPECT_THAT(listed_words(), ElementsAre("patří"));
  EXPECT_THAT(notebook_status(), HasSubstr("2 語を削除しました。"));
  EXPECT_TRUE(undo_enabled());

  press_with(N::kList, "Control", "z");
  EXPECT_THAT(listed_words(), ElementsAre("patří", "žena", "potoka"));
  EXPECT_EQ(notebook_status(), "削除した 2 語を元に戻しました。");
  EXPECT_FALSE(undo_enabled());
  const std::vector<notebook::SavedLine> after = window->notebook().saved_lines();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after[i].saved_at, before[i].saved_at);
    EXPECT_EQ(window->notebook().saved(after[i].id)->rows, rows_before[i]);
  }
  press_with(N::kList, "Control", "z");  // nothing more to undo
  EXPECT_EQ(notebook_status(), "元に戻す削除・消去はありません。");
  EXPECT_EQ(window->notebook().saved_lines().size(), 3u);

  // The history: cleared, then back by the button, for Up in the word field too.
  tk->call({N::kClearHistory, "invoke"});
  EXPECT_TRUE(window->notebook().history().empty());
  EXPECT_THAT(notebook_status(), HasSubstr("履歴を消去しました。"));
  ASSERT_TRUE(undo_enabled());
  tk->call({N::kUndoButton, "invoke"});
  EXPECT_EQ(window->notebook().history().size(), 3u);
  EXPECT_EQ(tk->call_list({N::kHistoryList, "children", ""}).size(), 3u);
  EXPECT_EQ(notebook_status(), "消去した履歴を元に戻しました。");
  type_word("");
  press_key(W::kEntry, "Up");
  EXPECT_EQ(field(), "patří");

  // Closing the window ends what can be undone.
  press_with(W::kEntry, "Control", "b");
  tk->call({N::kList, "selection", "set", tk->call_list({N::kList, "children", ""}).front()});
  press_key(N::kList, "Delete");
  ASSERT_TRUE(undo_enabled());
  press_key(N::kList, "Escape");
  press_with(W::kEntry, "Control", "b");
  EXPECT_FALSE(undo_enabled());
  press_with(N::kFilter, "Control", "z");
  EXPECT_THAT(listed_words(), ElementsAre("žena", "potoka"));
  EXPECT_TRUE(dialogs.empty());
}

// The save button tells whether the shown entry is in the notebook, and since when,
// at one width.
TEST_F(NotebookWindowTest, SaveButtonSaysSavedWhileTheShownEntryIsInTheNotebook) {
  auto label = [&] { return tk->call({W::kSaveButton, "cget", "-text"}); };
  auto width = [&] {
    tk->update();
    return std::stoi(tk->call({"winfo", "reqwidth", W::kSaveButton}));
  };
  auto tooltip = [&] {
    tk->call({"event", "generate", W::kSaveButton, "<Enter>", "-x", 3, "-y", 3});
    pump_while_not(
        *tk, [this] { return window->tooltip().showing(); }, std::chrono::milliseconds(2000));
    const std::string text = window->tooltip().text();
    window->tooltip().hide();
    return text;
  };
  const int unsaved_width = width();
  EXPECT_EQ(label(), "保存");
  look_up("potoka");
  EXPECT_EQ(label(), "保存");
  EXPECT_EQ(tooltip(), "表示中の表を単語帳に保存します（Ctrl+S）");
  press_with(W::kEntry, "Control", "s");
  EXPECT_EQ(label(), "保存済み");
  EXPECT_EQ(width(), unsaved_width);
  EXPECT_THAT(tooltip(), HasSubstr("単語帳に保存済み（" + app::date_text(time(nullptr)) + "）"));

  look_up("žena");
  EXPECT_EQ(label(), "保存");
  look_up("potoka");  // saved before: known again from the notebook
  EXPECT_EQ(label(), "保存済み");
  look_up("neznámé");  // nothing found: no table shown, nothing saved
  EXPECT_EQ(label(), "保存");

  reopen(server->base_url());
  look_up("potoka");
  EXPECT_EQ(label(), "保存済み");
  // Deleted in the notebook window, and put back.
  press_with(W::kEntry, "Control", "b");
  press_key(N::kFilter, "Down");
  press_key(N::kList, "Delete");
  EXPECT_EQ(label(), "保存");
  press_with(N::kList, "Control", "z");
  EXPECT_EQ(label(), "保存済み");
}

// The lists in the main window's fonts, zooming with the table, their columns sized
// to what they hold: the meaning is not cut, and it is the widest.
TEST_F(NotebookWindowTest, ListsShowTheTablesFontsAndFitTheirColumnsToWhatTheyHold) {
  const std::string meaning = "小川・流れ・渓流（brook, creek, stream, rivulet）";
  for (const auto& [word, base] : {std::pair{"potoka", "po-tok"}, {"potok", "po-tok"}}) {
    notebook::SavedEntry e;
    e.word = word;
    e.base_form = base;
    e.meaning = meaning;
    e.rows = {{"pád", "jednotné číslo"}, {"1. pád", "potok"}};
    ASSERT_TRUE(window->notebook().save(e));
  }
  look_up("potoka");  // a history line
  press_with(W::kEntry, "Control", "b");
  for (const char* list : {N::kList, N::kHistoryList})
    EXPECT_EQ(tk->call({list, "cget", "-style"}), "Czt.Treeview");
  EXPECT_EQ(tk->call({"ttk::style", "lookup", "Czt.Treeview", "-font"}), view::kCellFont);
  EXPECT_EQ(tk->call({"ttk::style", "lookup", "Czt.Treeview.Heading", "-font"}), app::kLemmaFont);
  auto width = [&](const char* list, const char* column) {
    return std::stoi(tk->call({list, "column", column, "-width"}));
  };
  auto measure = [&](const std::string& text) {
    return std::stoi(tk->call({"font", "measure", view::kCellFont, text}));
  };
  auto row_height = [&] {
    return std::stoi(tk->call({"ttk::style", "lookup", "Czt.Treeview", "-rowheight"}));
  };
  EXPECT_GE(width(N::kList, "meaning"), measure(meaning));
  EXPECT_GE(width(N::kList, "word"), measure("potoka"));
  EXPECT_GE(width(N::kList, "date"), measure("2026-12-15"));
  for (const char* other : {"word", "base", "date"})
    EXPECT_GT(width(N::kList, "meaning"), width(N::kList, other)) << other;
  // The word and base form take what they hold, not a third of the list each.
  EXPECT_LT(width(N::kList, "word"), 3 * measure("potoka"));
  EXPECT_GE(row_height(), std::stoi(tk->call({"font", "metrics", view::kCellFont, "-linespace"})));

  // Ctrl+plus in the notebook window zooms both windows; the lists' rows follow.
  const int meaning_before = width(N::kList, "meaning");
  const int row_before = row_height();
  press_with(N::kList, "Control", "plus");
  EXPECT_EQ(window->zoom().size(), view::kBaseTextSize + 2);
  EXPECT_GT(row_height(), row_before);
  EXPECT_GT(width(N::kList, "meaning"), meaning_before);
  EXPECT_GE(width(N::kList, "meaning"), measure(meaning));
}

TEST_F(NotebookWindowTest, UnreachableSiteShowsTheSavedTableInsteadOfTheError) {
  look_up("potoka");
  press_with(W::kEntry, "Control", "s");
  std::string dead_url;
  {
    TlsServer gone;
    dead_url = gone.base_url();
  }
  reopen(dead_url);
  look_up("potok");  // the base form of a saved word
  EXPECT_TRUE(dialogs.empty()) << dialogs.front().message;
  EXPECT_EQ(tk->get_var(app::kLemmaVar), "原形（分綴）：po-tok");
  EXPECT_THAT(status(), HasSubstr("サイトに接続できないため"));
  EXPECT_EQ(window->original_query_word(), "potoka");
  // A word not saved fails as before.
  look_up("žena");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "エラー");
}

TEST_F(NotebookWindowTest, UnusableNotebookIsSetAsideAndTheLearnerToldOnce) {
  window.reset();
  std::filesystem::create_directories(notebook_file().parent_path());
  { std::ofstream(notebook_file()) << "not a notebook"; }
  reopen(server->base_url());
  EXPECT_THAT(status(), HasSubstr("単語帳のファイルが読めないため「notebook.sqlite3.broken-"));
  look_up("potoka");
  // Not a word's message: the notebook's problem outlasts the lookup.
  EXPECT_THAT(status(), HasSubstr("単語帳のファイルが読めないため"));
  press_with(W::kEntry, "Control", "s");
  EXPECT_EQ(status(), "単語帳に保存しました: potoka");
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace czt_test

namespace czt_test {
namespace {

using ::testing::HasSubstr;
using W = app::Widgets;

// "Ankiに追加" in the table menu: the window goes on answering while Anki is asked,
// and the status line tells the outcome once.
TEST_F(NotebookWindowTest, AddToAnkiFromTheTableMenuKeepsTheWindowResponsive) {
  anki::AnkiStandIn anki;
  anki.answer_delay_ms = 300;
  window->set_anki_url(anki.serve());
  look_up("potoka");
  const std::vector<std::string> labels = [&] {
    std::vector<std::string> out;
    const int last = std::stoi(tk->call({W::kTableMenu, "index", "end"}));
    for (int i = 0; i <= last; ++i)
      if (tk->call({W::kTableMenu, "type", i}) == "command")
        out.push_back(tk->call({W::kTableMenu, "entrycget", i, "-label"}));
    return out;
  }();
  ASSERT_THAT(labels, ::testing::Contains("Ankiに追加"));
  const auto start = std::chrono::steady_clock::now();
  tk->call({W::kTableMenu, "invoke", "Ankiに追加"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250))
      << "the window waited for Anki";
  EXPECT_EQ(status(), "Ankiに追加しています…");
  tk->call({W::kTableMenu, "invoke", "Ankiに追加"});  // pressed again meanwhile
  EXPECT_EQ(status(), "Ankiへの追加を待っています…");
  for (int i = 0; i < 200 && window->anki().busy(); ++i) pump(50);
  // A note for each of the table's nine distinct forms.
  EXPECT_EQ(status(),
            "Ankiに追加しました: potoka（potok）、新しいノート9件（チェコ語）。ノートタイプ「チェコ"
            "語変化表」を作りました");
  EXPECT_EQ(anki.note_count(), 9u);
  anki.stop();
  // Anki gone: one message, no dialog.
  tk->call({W::kTableMenu, "invoke", "Ankiに追加"});
  for (int i = 0; i < 200 && window->anki().busy(); ++i) pump(50);
  EXPECT_THAT(status(), HasSubstr("Ankiに接続できません"));
  EXPECT_TRUE(dialogs.empty());
}

// What the sender is given for the forms' pronunciation and sound reaches the notes:
// each form's 発音, and its WAV stored once under its file name for 音声.
TEST_F(NotebookWindowTest, PronunciationAndSoundGivenToTheSenderReachTheNotes) {
  anki::AnkiStandIn anki;
  window->set_anki_url(anki.serve());
  window->anki().set_speech(
      [](std::string_view form) { return "[" + std::string(form) + "]"; },
      [](std::string_view form) { return "czech-tables-" + std::string(form) + ".wav"; },
      [](std::string_view form) -> std::optional<std::string> {
        return "RIFF" + std::string(form);
      });
  look_up("potoka");
  tk->call({W::kTableMenu, "invoke", "Ankiに追加"});
  for (int i = 0; i < 200 && window->anki().busy(); ++i) pump(50);
  ASSERT_EQ(anki.note_count(), 9u) << status();
  EXPECT_EQ(anki.notes[0].fields.at("発音"), "[potok]");
  EXPECT_EQ(anki.notes[0].fields.at("音声"), "[sound:czech-tables-potok.wav]");
  EXPECT_EQ(anki.media.size(), 9u);
  EXPECT_EQ(anki.media.at("czech-tables-potok.wav"), "RIFFpotok");
}

// The window's own speech reaches Anki: a form that two entries share ("ženu" of žena
// and of hnát) makes two notes, its sound is stored once, and both notes name that
// one file; each note says its form on its face. A build without speech sends no
// sound and names none.
TEST_F(NotebookWindowTest, AnkiGetsEachFormsSoundOnceFromTheWindowsSpeech) {
  notebook::SavedEntry zena;
  zena.word = "žena";
  zena.base_form = "že-na";
  zena.rows = {{"pád", "jednotné číslo", "množné číslo"},
               {"1. pád", "žena", "ženy"},
               {"4. pád", "ženu", "ženy"}};
  notebook::SavedEntry hnat;
  hnat.word = "hnát";
  hnat.base_form = "hnát";
  hnat.rows = {{"", "jednotné číslo", "množné číslo"}, {"1. osoba", "ženu", "ženeme"}};
  ASSERT_TRUE(window->notebook().save(zena));
  ASSERT_TRUE(window->notebook().save(hnat));
  anki::AnkiStandIn anki;
  window->set_anki_url(anki.serve());
  window->open_notebook();
  tk->update();
  const std::vector<std::string> items = tk->call_list({N::kList, "children", ""});
  ASSERT_EQ(items.size(), 2u);
  tk->call({N::kList, "selection", "set", {items[0], items[1]}});
  tk->call({N::kAnkiButton, "invoke"});
  for (int i = 0; i < 300 && window->anki().busy(); ++i) pump(50);
  ASSERT_EQ(anki.note_count(), 5u) << status();

  std::map<std::string, const anki::AnkiStandIn::Note*> by_key;
  for (const anki::AnkiStandIn::Note& note : anki.notes) by_key[note.fields.at("キー")] = &note;
  ASSERT_EQ(by_key.size(), 5u);
  const auto& of_zena = by_key.at("ženu｜žena")->fields;
  const auto& of_hnat = by_key.at("ženu｜hnát")->fields;
  EXPECT_EQ(of_zena.at("発音"), "[ˈʒɛnu]");
  EXPECT_EQ(of_hnat.at("発音"), "[ˈʒɛnu]");
  const auto stored = std::count(anki.actions.begin(), anki.actions.end(), "storeMediaFile");
  if (!app::WordVoice::can_speak()) {
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(anki.media.empty());
    EXPECT_EQ(of_zena.at("音声"), "");
    return;
  }
  // Four forms, four files: ženu's once for its two notes.
  EXPECT_EQ(stored, 4);
  ASSERT_EQ(anki.media.size(), 4u);
  const std::string sound = of_zena.at("音声");
  EXPECT_EQ(of_hnat.at("音声"), sound);
  EXPECT_NE(by_key.at("žena｜žena")->fields.at("音声"), sound);
  ASSERT_TRUE(sound.starts_with("[sound:czech-tables-") && sound.ends_with(".wav]")) << sound;
  const std::string file = sound.substr(7, sound.size() - 8);
  ASSERT_TRUE(anki.media.count(file)) << file;
  // A WAV file holding some tenths of a second of sound, not a header alone.
  const std::string& wav = anki.media.at(file);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  EXPECT_GT(wav.size(), 44u + 4000u);
}

}  // namespace
}  // namespace czt_test

namespace czt_test {
namespace {

// The export writes every saved word the filter lets through, past the list's end
// too, as an Anki text file.
TEST_F(NotebookWindowTest, ExportWritesWhatTheFilterLetsThroughBeyondTheListedLines) {
  for (int i = 0; i < static_cast<int>(app::NotebookWindow::kMaxListed) + 5; ++i) {
    notebook::SavedEntry e;
    e.word = "w" + std::to_string(i);
    e.base_form = i % 2 ? "lichý" : "sudý";
    e.rows = {{"pád", "jednotné číslo"}, {"1. pád", e.word}};
    ASSERT_TRUE(window->notebook().save(e));
  }
  window->open_notebook();
  EXPECT_EQ(window->notebook_window()->listed_ids().size(), app::NotebookWindow::kMaxListed);
  EXPECT_THAT(tk->get_var(app::NotebookWindow::kStatusVar), HasSubstr("全 1005 語"));
  const std::filesystem::path file = folder_ / "anki.txt";
  const auto exported = [this] { return !window->notebook_window()->exporting(); };
  ASSERT_TRUE(window->notebook_window()->export_to(file));
  ASSERT_TRUE(pump_while_not(*tk, exported, std::chrono::milliseconds(10'000)));
  std::vector<std::string> lines;
  {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 5u + 1005u);
  EXPECT_EQ(lines[0], "#separator:tab");
  // The form's pronunciation on its face: its one Czech letter, w, said [f] at the end.
  EXPECT_EQ(lines[5], anki::note_guid("w1004｜sudý") + "\tw1004 [f]\tsudý：単数 １格・主格");
  EXPECT_EQ(lines.back(), anki::note_guid("w0｜sudý") + "\tw0 [f]\tsudý：単数 １格・主格");
  // Filtered: the odd ones only.
  tk->call({app::NotebookWindow::Paths::kFilter, "insert", "end", "LICHÝ"});
  press_key(app::NotebookWindow::Paths::kFilter, "End");
  ASSERT_TRUE(window->notebook_window()->export_to(file));
  ASSERT_TRUE(pump_while_not(*tk, exported, std::chrono::milliseconds(10'000)));
  lines.clear();
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines.size(), 5u + 502u);
  EXPECT_THAT(tk->get_var(app::NotebookWindow::kStatusVar), HasSubstr("502 語を書き出しました"));
}

// The deck: "デッキ：" beside the Anki buttons, "チェコ語" until the learner names
// another. The name typed goes to Ankiに追加 (the notebook's and the table menu's)
// and to the Anki file, stays for the next run, and an emptied field falls back to
// the default.
TEST_F(NotebookWindowTest, TheDeckChosenBesideTheAnkiButtonsIsUsedAndKept) {
  anki::AnkiStandIn anki;
  const std::string url = anki.serve();
  window->set_anki_url(url);
  look_up("potoka");
  press_with(W::kEntry, "Control", "s");
  window->open_notebook();
  tk->update();
  const std::string buttons = tk->call({"winfo", "parent", N::kAnkiButton});
  EXPECT_THAT(tk->call_list({"pack", "slaves", buttons}),
              ElementsAre(N::kOpenButton, N::kDeleteButton, N::kExportButton, N::kAnkiButton,
                          N::kDeckLabel, N::kDeck));
  EXPECT_EQ(tk->call({N::kDeckLabel, "cget", "-text"}), "デッキ：");
  EXPECT_EQ(tk->call({N::kDeck, "get"}), "チェコ語");
  const auto deck_line_of_export = [&] {
    const std::filesystem::path file = folder_ / "anki.txt";
    EXPECT_TRUE(window->notebook_window()->export_to(file));
    EXPECT_TRUE(pump_while_not(
        *tk, [&] { return !window->notebook_window()->exporting(); },
        std::chrono::milliseconds(10'000)));
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line) && !line.starts_with("#deck:")) {
    }
    return line;
  };
  const auto send_selected = [&] {
    tk->call({N::kList, "selection", "set", tk->call_list({N::kList, "children", ""}).at(0)});
    tk->call({N::kAnkiButton, "invoke"});
    for (int i = 0; i < 300 && window->anki().busy(); ++i) pump(50);
  };

  // Typed, and the button pressed at once (the field still has the focus).
  tk->call({"focus", "-force", N::kDeck});
  tk->call({N::kDeck, "delete", 0, "end"});
  tk->call({N::kDeck, "insert", 0, " Čeština::Tvary "});
  send_selected();
  ASSERT_EQ(anki.note_count(), 9u) << status();
  EXPECT_EQ(anki.notes.front().deck, "Čeština::Tvary");
  EXPECT_TRUE(anki.decks.count("Čeština::Tvary"));
  EXPECT_THAT(status(), HasSubstr("（Čeština::Tvary）"));
  EXPECT_EQ(tk->call({N::kDeck, "get"}), "Čeština::Tvary");  // as it was used
  EXPECT_EQ(deck_line_of_export(), "#deck:Čeština::Tvary");

  // The next run: the table menu's Ankiに追加 names it before the notebook window opens.
  reopen(server->base_url());
  window->set_anki_url(url);
  look_up("žena");
  tk->call({W::kTableMenu, "invoke", "Ankiに追加"});
  for (int i = 0; i < 300 && window->anki().busy(); ++i) pump(50);
  ASSERT_GT(anki.note_count(), 9u) << status();
  EXPECT_EQ(anki.notes.back().deck, "Čeština::Tvary");
  window->open_notebook();
  tk->update();
  EXPECT_EQ(tk->call({N::kDeck, "get"}), "Čeština::Tvary");

  // Emptied and left with Return: the default, shown, used and kept.
  tk->call({N::kDeck, "delete", 0, "end"});
  press_key(N::kDeck, "Return");
  EXPECT_EQ(tk->call({N::kDeck, "get"}), "チェコ語");
  EXPECT_EQ(deck_line_of_export(), "#deck:チェコ語");
  EXPECT_EQ(window->notebook().anki_deck(), "");
  reopen(server->base_url());
  window->open_notebook();
  tk->update();
  EXPECT_EQ(tk->call({N::kDeck, "get"}), "チェコ語");
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace czt_test

namespace czt_test {
namespace {

using ::testing::HasSubstr;
using W = app::Widgets;
using N = app::NotebookWindow::Paths;

// A hostile peer on the add-on's port: whatever it answers (ten thousand characters
// of error, five thousand lines, a note type of five thousand fields), both windows keep their
// size, the status lines get one short line, and the next lookup works.
TEST_F(NotebookWindowTest, AHostileAnkiNeitherResizesTheWindowsNorEndsTheProgram) {
  anki::AnkiStandIn anki;
  window->set_anki_url(anki.serve());
  look_up("potoka");
  press_with(W::kEntry, "Control", "s");
  window->open_notebook();
  tk->update();
  const auto width = [&](const char* top) { return tk->call({"winfo", "width", top}); };
  const auto height = [&](const char* top) { return tk->call({"winfo", "height", top}); };
  const std::string main_width = width(W::kRoot), main_height = height(W::kRoot);
  const std::string notebook_width = width(N::kTop), notebook_height = height(N::kTop);

  std::string many_lines;
  for (int i = 0; i < 5000; ++i) many_lines += "line " + std::to_string(i) + "\n";
  const std::vector<std::function<void()>> floods = {
      [&] { anki.raw_answers["version"] = anki.reply(nullptr, std::string(10000, 'E')); },
      [&] { anki.raw_answers["version"] = anki.reply(nullptr, many_lines); },
      [&] {
        anki.raw_answers.clear();
        std::vector<std::string> fields;
        for (int i = 0; i < 5000; ++i) fields.push_back(std::string(150, 'F') + std::to_string(i));
        anki.models.push_back({"チェコ語変化表", fields});
      }};
  for (const auto& flood : floods) {
    flood();
    tk->call({N::kList, "selection", "set", tk->call_list({N::kList, "children", ""}).at(0)});
    tk->call({N::kAnkiButton, "invoke"});
    for (int i = 0; i < 200 && window->anki().busy(); ++i) pump(50);
    pump(100);
    for (const std::string& line : {status(), tk->get_var(app::NotebookWindow::kStatusVar)}) {
      EXPECT_THAT(line, ::testing::StartsWith("Anki"));
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_LE(line.size(), 600u);
    }
    EXPECT_EQ(width(W::kRoot), main_width);
    EXPECT_EQ(height(W::kRoot), main_height);
    EXPECT_EQ(width(N::kTop), notebook_width);
    EXPECT_EQ(height(N::kTop), notebook_height);
  }
  EXPECT_TRUE(dialogs.empty());
  look_up("žena");
  EXPECT_EQ(tk->get_var(app::kLemmaVar), "原形（分綴）：že-na");
}

}  // namespace
}  // namespace czt_test
