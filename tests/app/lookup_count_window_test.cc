// Lookups counted through the real window, each test with a notebook of its own: the
// count beside the lemma line from an entry's second lookup on, whatever form was
// typed; the status line's hint on the third lookup of an entry not saved; and the
// notebook window's counts (the saved list's column, sortable, and the history's
// one line per entry), gone with a clearing of the history and back with its undo.
#include <stdlib.h>

#include "notebook/notebook_store.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using W = app::Widgets;
using N = app::NotebookWindow::Paths;

constexpr const char* kHint = "3回目の検索です。Ctrl+S で単語帳に保存できます";

class LookupCountWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "czt-counts-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    WindowTest::SetUp();
    serve_words({{"žena", "noun_zena.html"},
                 {"ženu", "noun_zena.html"},
                 {"ženy", "noun_zena.html"},
                 {"ženou", "noun_zena.html"},
                 {"potoka", "noun_potok.html"},
                 {"potok", "noun_potok.html"}});
    window.reset();
    destroy_widgets();
    window = std::make_unique<app::MainWindow>(*tk, site_at(server->base_url(), data_timeout_s),
                                               files::dictionary_folder(), meaning_folder,
                                               folder_ / "notebook.sqlite3");
    tk->update();
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::string count() { return tk->get_var(app::kCountVar); }
  bool count_shown() { return tk->call({"winfo", "manager", W::kCountLabel}) == "place"; }
  std::string status() { return tk->get_var(app::kStatusVar); }
  // A lookup with the status line emptied first: what it says afterwards is the
  // lookup's own.
  void look_up_afresh(const std::string& word) {
    tk->set_var(app::kStatusVar, "");
    look_up(word);
  }
  int right_of(const char* widget) {
    return std::stoi(tk->call({"winfo", "rootx", widget})) +
           std::stoi(tk->call({"winfo", "width", widget}));
  }
  std::vector<std::vector<std::string>> rows_of(const char* list) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& item : tk->call_list({list, "children", ""}))
      rows.push_back(tk->call_list({list, "item", item, "-values"}));
    return rows;
  }

  std::filesystem::path folder_;
};

// Each lookup of the entry counts, whatever form is typed; the count stands beside
// the lemma line, which keeps its own text; the third lookup of the entry, not saved,
// says how to save it, once.
TEST_F(LookupCountWindowTest, TheCountBesideTheLemmaLineAndTheHintOnTheThirdLookup) {
  struct Step {
    const char* word;
    const char* count;  // "" for none shown
    bool hint;
  };
  const std::vector<Step> steps = {
      {"žena", "", false},     {"ženu", "2回目", false}, {"potoka", "", false},
      {"ženy", "3回目", true}, {"ženy", "3回目", false}, {"ženou", "4回目", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.word);
    look_up_afresh(s.word);
    tk->update();
    EXPECT_EQ(count(), s.count);
    EXPECT_EQ(count_shown(), *s.count != '\0');
    EXPECT_EQ(status() == kHint, s.hint) << status();
    if (*s.count) {
      EXPECT_EQ(tk->get_var(app::kLemmaVar), "原形（分綴）：že-na");
      EXPECT_GE(std::stoi(tk->call({"winfo", "rootx", W::kCountLabel})), right_of(W::kLemmaLabel))
          << "the count is not beside the lemma line";
    }
  }
  EXPECT_TRUE(dialogs.empty());
  // A step back is no new lookup: no count is raised, none shown.
  press_with(W::kEntry, "Alt", "Left");
  EXPECT_EQ(count(), "");
  look_up_afresh("potok");
  EXPECT_EQ(count(), "2回目");
  look_up_afresh("potoka");
  EXPECT_EQ(count(), "3回目");
  EXPECT_EQ(status(), kHint);
}

// An entry saved under any of its words gets no hint; with the history switched off
// nothing is counted and nothing shown.
TEST_F(LookupCountWindowTest, NoHintForASavedEntryAndNoCountWithTheHistoryOff) {
  look_up_afresh("ženu");
  press_with(W::kEntry, "Control", "s");
  look_up_afresh("žena");
  look_up_afresh("ženy");
  EXPECT_EQ(count(), "3回目");
  EXPECT_EQ(status(), "");

  ASSERT_TRUE(window->notebook().set_keeps_history(false));
  for (const char* word : {"potoka", "potok", "potoka", "potok"}) look_up_afresh(word);
  EXPECT_EQ(count(), "");
  EXPECT_FALSE(count_shown());
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(window->notebook().lookup_counts(1).front().base_form == "že-na");
}

// The notebook window: the saved list shows each entry's lookups and orders by them
// from its heading; the history lists each entry once with its count and last date;
// clearing the history clears the counts, and its undo brings them back.
TEST_F(LookupCountWindowTest, TheNotebookWindowShowsTheCounts) {
  for (const char* word : {"potoka", "ženu", "potok", "ženy", "ženou", "potoka"}) look_up(word);
  press_with(W::kEntry, "Control", "s");  // potoka
  look_up("žena");
  press_with(W::kEntry, "Control", "s");  // žena, saved last
  window->open_notebook();
  tk->update();
  EXPECT_EQ(tk->call({N::kList, "heading", "lookups", "-text"}), "回数");
  const auto column = [&](size_t i) {
    std::vector<std::string> out;
    for (const auto& row : rows_of(N::kList)) out.push_back(row.at(i));
    return out;
  };
  EXPECT_THAT(column(0), ElementsAre("žena", "potoka"));  // the latest saved first
  EXPECT_THAT(column(3), ElementsAre("4", "3"));
  // The heading orders by the count, the most first, and again the other way.
  tk->call({"eval", tk->call({N::kList, "heading", "lookups", "-command"})});
  EXPECT_THAT(column(0), ElementsAre("žena", "potoka"));
  EXPECT_EQ(tk->call({N::kList, "heading", "lookups", "-text"}), "回数 ▼");
  tk->call({"eval", tk->call({N::kList, "heading", "lookups", "-command"})});
  EXPECT_THAT(column(0), ElementsAre("potoka", "žena"));
  EXPECT_EQ(tk->call({N::kList, "heading", "lookups", "-text"}), "回数 ▲");
  window->notebook_window()->sort_by(app::SavedOrder::kWord);
  EXPECT_THAT(column(0), ElementsAre("potoka", "žena"));

  const auto history = rows_of(N::kHistoryList);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_THAT(history[0], ElementsAre("žena", "žena", "4", ::testing::_));
  EXPECT_THAT(history[1], ElementsAre("potoka", "potok", "3", ::testing::_));
  EXPECT_EQ(history[0][3], history[1][3]) << "both looked up today";

  tk->call({N::kClearHistory, "invoke"});
  EXPECT_TRUE(rows_of(N::kHistoryList).empty());
  EXPECT_THAT(column(3), ElementsAre("", ""));
  look_up_afresh("ženy");
  EXPECT_EQ(count(), "");
  // The clearing undone: the counts come back, added to the lookup since.
  tk->call({N::kUndoButton, "invoke"});
  EXPECT_THAT(column(3), ElementsAre("3", "5"));  // potoka, žena
  ASSERT_EQ(rows_of(N::kHistoryList).size(), 2u);
  EXPECT_THAT(rows_of(N::kHistoryList)[0], ElementsAre("ženy", "žena", "5", ::testing::_));
  look_up_afresh("ženu");
  EXPECT_EQ(count(), "6回目");
}

}  // namespace
}  // namespace czt_test
