#include "notebook/notebook_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "notebook_test_folder.h"

namespace notebook {
namespace {

// A clock that ticks one second per reading, so that every change has its own time.
NotebookStore::Clock ticking_clock(Seconds start = 1'700'000'000) {
  auto t = std::make_shared<Seconds>(start);
  return [t] { return (*t)++; };
}

SavedEntry entry(const std::string& word, const std::string& base_form,
                 table::TableRows rows = {{"1.", "a", "b"}}) {
  SavedEntry e;
  e.word = word;
  e.base_form = base_form;
  e.gender = "rod mužský neživotný";
  e.form = word + "：単数 ２格";
  e.meaning = "小川";
  e.rows = std::move(rows);
  return e;
}

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every saved line as "word/base", latest saved first, comma-separated.
std::string listed(NotebookStore& store) {
  std::string out;
  for (const SavedLine& l : store.saved_lines())
    out += (out.empty() ? "" : ",") + l.word + "/" + l.base_form;
  return out;
}

std::string history_words(NotebookStore& store) {
  std::string out;
  for (const HistoryEntry& h : store.history())
    out += (out.empty() ? "" : ",") + h.word + "/" + h.base_form;
  return out;
}

// Every counted entry as "base·id=count", the latest looked up first.
std::string counts(NotebookStore& store) {
  std::string out;
  for (const LookupCount& c : store.lookup_counts())
    out += (out.empty() ? "" : ",") + (c.base_form.empty() ? c.word : c.base_form) +
           (c.entry_id.empty() ? "" : "·" + c.entry_id) + "=" + std::to_string(c.count);
  return out;
}

// Every saved line with its entry's count: "word/base=count".
std::string saved_counts(NotebookStore& store) {
  std::string out;
  for (const SavedLine& l : store.saved_lines())
    out += (out.empty() ? "" : ",") + l.word + "/" + l.base_form + "=" + std::to_string(l.lookups);
  return out;
}

// One step of a case: an action and what it gives. A base form "-" is none; an entry
// id may follow the base form.
//   "save w b [id]"    save(entry(w, b)) → "ok" or "fail"
//   "line w b [id]"    find_line(w, b) → "w/b" or "-"
//   "remove w b"       removes the saved entry w/b → "ok", "fail", or "none" when not saved
//   "list"             listed()                      "find w"   find_saved(w) → "w/b" or "-"
//   "record w b [id]"  record_lookup → the entry's count, "N again" for a repeat, or "off"
//   "history"          history_words()               "counts"   counts()
//   "saved_counts"     saved_counts()                "saved? w b [id]"  is_saved → "yes"/"no"
//   "keep on|off"      set_keeps_history             "clear"    clear_history()
//   "deck [name]"      set_anki_deck(name, or "") then anki_deck() → the name, or "-"
//   "deck?"            anki_deck() → the name, or "-"
//   "restore"          restore_history of the counts taken just before the last "clear"
//   "reopen"           a new store on the same file → ""
struct Step {
  std::string action;
  std::string gives;
};

struct StoreCase {
  const char* name;
  std::vector<Step> steps;
};

std::vector<std::string> words_of(const std::string& action) {
  std::vector<std::string> words;
  std::istringstream in(action);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class StoreOperations : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreOperations, GiveTheirResults) {
  TestFolder folder;
  auto clock = ticking_clock();
  auto store = std::make_unique<NotebookStore>(folder.notebook(), clock);
  std::vector<LookupCount> cleared;
  int n = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(n++) + ": " + s.action);
    std::vector<std::string> w = words_of(s.action);
    if (w.size() > 2 && w[2] == "-") w[2].clear();
    const std::string id = w.size() > 3 ? w[3] : "";
    std::string got;
    if (w[0] == "save") {
      SavedEntry e = entry(w[1], w[2]);
      e.entry_id = id;
      got = store->save(e) ? "ok" : "fail";
    } else if (w[0] == "remove") {
      got = "none";
      for (const SavedLine& l : store->saved_lines())
        if (l.word == w[1] && l.base_form == w[2]) got = store->remove(l.id) ? "ok" : "fail";
    } else if (w[0] == "list") {
      got = listed(*store);
    } else if (w[0] == "find") {
      const auto found = store->find_saved(w[1]);
      got = found ? found->word + "/" + found->base_form : "-";
    } else if (w[0] == "line") {
      const auto found = store->find_line(w[1], w[2], id);
      got = found ? found->word + "/" + found->base_form : "-";
    } else if (w[0] == "record") {
      const auto counted = store->record_lookup(w[1], w[2], id);
      got =
          !counted ? "off" : std::to_string(counted->count) + (counted->new_lookup ? "" : " again");
    } else if (w[0] == "history") {
      got = history_words(*store);
    } else if (w[0] == "counts") {
      got = counts(*store);
    } else if (w[0] == "saved_counts") {
      got = saved_counts(*store);
    } else if (w[0] == "saved?") {
      got = store->is_saved(w[1], w[2], id) ? "yes" : "no";
    } else if (w[0] == "restore") {
      got = store->restore_history({}, cleared) ? "ok" : "fail";
    } else if (w[0] == "keep") {
      store->set_keeps_history(w[1] == "on");
      got = store->keeps_history() ? "on" : "off";
    } else if (w[0] == "deck" || w[0] == "deck?") {
      if (w[0] == "deck") store->set_anki_deck(w.size() > 1 ? w[1] : "");
      got = store->anki_deck();
      if (got.empty()) got = "-";
    } else if (w[0] == "clear") {
      cleared = store->lookup_counts();
      got = store->clear_history() ? "ok" : "fail";
    } else if (w[0] == "reopen") {
      store.reset();
      store = std::make_unique<NotebookStore>(folder.notebook(), clock);
    } else {
      FAIL() << "unknown step";
    }
    EXPECT_EQ(got, s.gives);
  }
  EXPECT_FALSE(store->take_problem().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOperations,
    ::testing::Values(
        StoreCase{"empty_notebook",
                  {{"list", ""}, {"find potok", "-"}, {"history", ""}, {"keep x", "off"}}},
        // The deck chosen is kept across runs, apart from the history and its clearing.
        StoreCase{"the_anki_deck_kept_until_changed",
                  {{"deck?", "-"},
                   {"deck Čeština::Slovesa", "Čeština::Slovesa"},
                   {"record a a", "1"},
                   {"keep off", "off"},
                   {"clear", "ok"},
                   {"reopen", ""},
                   {"deck?", "Čeština::Slovesa"},
                   {"deck 単語", "単語"},
                   {"deck", "-"},
                   {"reopen", ""},
                   {"deck?", "-"}}},
        StoreCase{"saved_latest_first_and_kept_across_runs",
                  {{"save potoka potok", "ok"},
                   {"save ženy žena", "ok"},
                   {"list", "ženy/žena,potoka/potok"},
                   {"reopen", ""},
                   {"list", "ženy/žena,potoka/potok"}}},
        StoreCase{"saving_again_updates_never_duplicates",
                  {{"save potoka potok", "ok"},
                   {"save ženy žena", "ok"},
                   {"save potoka potok", "ok"},
                   {"list", "potoka/potok,ženy/žena"}}},
        StoreCase{"another_form_of_the_same_word_is_its_own_entry",
                  {{"save potoka potok", "ok"},
                   {"save potoky potok", "ok"},
                   {"list", "potoky/potok,potoka/potok"}}},
        StoreCase{"found_by_word_or_base_form",
                  {{"save potoka potok", "ok"},
                   {"find potoka", "potoka/potok"},
                   {"find potok", "potoka/potok"},
                   {"find Potok", "-"},
                   {"find poto", "-"}}},
        StoreCase{"line_only_under_its_word_and_base_form_exactly",
                  {{"line potoka potok", "-"},
                   {"save potoka po-tok", "ok"},
                   {"line potoka po-tok", "potoka/po-tok"},
                   {"line potoka potok", "-"},
                   {"line potok po-tok", "-"},
                   {"line Potoka po-tok", "-"},
                   {"remove potoka po-tok", "ok"},
                   {"line potoka po-tok", "-"}}},
        StoreCase{"base_form_found_without_its_hyphenation_marks",
                  {{"save ženy že-na", "ok"},
                   {"find žena", "ženy/že-na"},
                   {"find že-na", "ženy/že-na"},
                   {"find žen", "-"}}},
        StoreCase{"removed_and_gone_after_a_restart",
                  {{"save potoka potok", "ok"},
                   {"save ženy žena", "ok"},
                   {"remove potoka potok", "ok"},
                   {"find potoka", "-"},
                   {"reopen", ""},
                   {"list", "ženy/žena"},
                   {"remove potoka potok", "none"}}},
        StoreCase{"history_oldest_first_a_repeat_kept_once",
                  {{"record ženy žena", "1"},
                   {"record ženy žena", "1 again"},
                   {"record nést nést", "1"},
                   {"record ženy žena", "2"},
                   {"history", "ženy/žena,nést/nést,ženy/žena"},
                   {"reopen", ""},
                   {"history", "ženy/žena,nést/nést,ženy/žena"}}},
        StoreCase{"history_cleared",
                  {{"record ženy žena", "1"},
                   {"clear", "ok"},
                   {"history", ""},
                   {"save ženy žena", "ok"},
                   {"list", "ženy/žena"}}},
        StoreCase{"keeping_switched_off_records_nothing_and_stays_off",
                  {{"record a a", "1"},
                   {"keep off", "off"},
                   {"record b b", "off"},
                   {"reopen", ""},
                   {"keep x", "off"},
                   {"record c c", "off"},
                   {"history", "a/a"},
                   {"keep on", "on"},
                   {"record d d", "1"},
                   {"history", "a/a,d/d"}}},
        // The counts.
        StoreCase{"counted_by_entry_whatever_form_was_typed",
                  {{"record ženy žena", "1"},
                   {"record ženu žena", "2"},
                   {"record ženu žena", "2 again"},
                   {"record nést nést", "1"},
                   {"record ženou žena", "3"},
                   {"counts", "žena=3,nést=1"},
                   {"reopen", ""},
                   {"record žen žena", "4"},
                   {"history", "ženy/žena,ženu/žena,nést/nést,ženou/žena,žen/žena"}}},
        StoreCase{"two_entries_of_one_base_form_counted_apart",
                  {{"record jet jet jet_1", "1"},
                   {"record jet jet jet_2", "1"},
                   {"record jedu jet jet_1", "2"},
                   {"record jet jet", "1"},
                   {"counts", "jet=1,jet·jet_1=2,jet·jet_2=1"}}},
        StoreCase{
            "a_page_without_a_base_form_counted_by_the_word",
            {{"record x -", "1"}, {"record y -", "1"}, {"record x -", "2"}, {"counts", "x=2,y=1"}}},
        StoreCase{"history_off_stops_counting",
                  {{"record ženy žena", "1"},
                   {"keep off", "off"},
                   {"record ženu žena", "off"},
                   {"counts", "žena=1"},
                   {"keep on", "on"},
                   {"record ženu žena", "2"}}},
        StoreCase{"clearing_clears_the_counts_and_restoring_adds_them_back",
                  {{"record ženy žena", "1"},
                   {"record ženu žena", "2"},
                   {"record nést nést", "1"},
                   {"clear", "ok"},
                   {"counts", ""},
                   {"saved_counts", ""},
                   {"record ženou žena", "1"},
                   {"restore", "ok"},
                   {"counts", "žena=3,nést=1"},
                   {"record ženy žena", "4"},
                   {"clear", "ok"},
                   {"clear", "ok"},
                   {"restore", "ok"},
                   {"counts", ""}}},
        StoreCase{"a_saved_entry_shows_its_count_and_deleting_it_keeps_the_count",
                  {{"save ženy žena", "ok"},
                   {"save potoka potok", "ok"},
                   {"record ženu žena", "1"},
                   {"record ženy žena", "2"},
                   {"saved_counts", "potoka/potok=0,ženy/žena=2"},
                   {"remove ženy žena", "ok"},
                   {"counts", "žena=2"},
                   {"save ženou žena", "ok"},
                   {"saved_counts", "ženou/žena=2,potoka/potok=0"}}},
        StoreCase{"saved_by_base_form_and_entry_id",
                  {{"save ženy žena", "ok"},
                   {"save jet jet jet_1", "ok"},
                   {"save x -", "ok"},
                   {"saved? ženu žena", "yes"},
                   {"saved? ženu hnát", "no"},
                   {"saved? jedu jet jet_1", "yes"},
                   {"saved? jedu jet jet_2", "no"},
                   {"saved? jet jet", "no"},
                   {"saved? x -", "yes"},
                   {"saved? y -", "no"}}},
        StoreCase{"the_same_word_of_two_entries_saved_as_two",
                  {{"save jet jet jet_1", "ok"},
                   {"save jet jet jet_2", "ok"},
                   {"save jet jet jet_1", "ok"},
                   {"list", "jet/jet,jet/jet"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotebookStore, RemovedEntriesComeBackAsTheyWere) {
  TestFolder folder;
  NotebookStore store(folder.notebook(), ticking_clock(1'000));
  const auto potoka = store.save(entry("potoka", "potok", {{"1.", "potok"}, {"2.", "potoka"}}));
  const auto zeny = store.save(entry("ženy", "žena"));
  const auto nest = store.save(entry("nesl", "nést"));
  ASSERT_TRUE(potoka && zeny && nest);
  std::vector<SavedEntry> removed;
  for (std::int64_t id : {*potoka, *nest}) {
    removed.push_back(*store.saved(id));
    ASSERT_TRUE(store.remove(id));
  }
  // Meanwhile "nesl" is saved again: that newer entry stays.
  ASSERT_TRUE(store.save(entry("nesl", "nést", {{"new"}})));
  ASSERT_TRUE(store.restore(removed));
  EXPECT_EQ(listed(store), "nesl/nést,ženy/žena,potoka/potok");
  const auto back = store.saved(*potoka);
  ASSERT_TRUE(back) << "not under its old id";
  EXPECT_EQ(back->saved_at, 1'000);
  EXPECT_EQ(back->rows, removed[0].rows);
  EXPECT_EQ(back->meaning, removed[0].meaning);
  EXPECT_EQ(store.find_saved("nesl")->rows, table::TableRows{{"new"}});
  // An old id taken since: the entry comes back under a new one.
  ASSERT_TRUE(store.remove(*zeny));
  SavedEntry taken = entry("jiné", "jiné");
  ASSERT_TRUE(store.restore({[&] {
    SavedEntry e = taken;
    e.id = *potoka;
    e.saved_at = 5;
    return e;
  }()}));
  EXPECT_EQ(listed(store), "nesl/nést,potoka/potok,jiné/jiné");
  EXPECT_EQ(store.saved(*potoka)->word, "potoka");
  EXPECT_FALSE(store.take_problem().has_value());
}

TEST(NotebookStore, ClearedHistoryComesBackBeforeWhatCameSince) {
  TestFolder folder;
  NotebookStore store(folder.notebook(), ticking_clock(100));
  store.record_lookup("a", "a");
  store.record_lookup("b", "b");
  const std::vector<HistoryEntry> cleared = store.history();
  ASSERT_TRUE(store.clear_history());
  store.record_lookup("c", "c");
  ASSERT_TRUE(store.restore_history(cleared));
  EXPECT_EQ(history_words(store), "a/a,b/b,c/c");
  EXPECT_EQ(store.history().front().looked_up_at, cleared.front().looked_up_at);
  // Past the limit the oldest go, as with any lookup.
  std::vector<HistoryEntry> many;
  for (size_t i = 0; i < NotebookStore::kMaxHistory; ++i)
    many.push_back({"w" + std::to_string(i), "w", static_cast<Seconds>(i)});
  ASSERT_TRUE(store.restore_history(many));
  const std::vector<HistoryEntry> h = store.history();
  ASSERT_EQ(h.size(), NotebookStore::kMaxHistory);
  EXPECT_EQ(h.front().word, "w3");
  EXPECT_EQ(h.back().word, "c");
}

// The history keeps the newest thousand lookups; the counts keep every entry, those
// whose lookups fell out of the history included.
TEST(NotebookStore, KeepsAtMostTheNewestThousandLookupsAndEveryCount) {
  TestFolder folder;
  NotebookStore store(folder.notebook(), ticking_clock());
  store.record_lookup("first", "first");
  for (size_t i = 0; i < NotebookStore::kMaxHistory + 5; ++i)
    store.record_lookup("w" + std::to_string(i), "b" + std::to_string(i % 2));
  const std::vector<HistoryEntry> h = store.history();
  ASSERT_EQ(h.size(), NotebookStore::kMaxHistory);
  EXPECT_EQ(h.front().word, "w5");
  EXPECT_EQ(h.back().word, "w1004");
  EXPECT_EQ(counts(store), "b0=503,b1=502,first=1");
  EXPECT_EQ(store.record_lookup("again", "first")->count, 2);
  EXPECT_EQ(store.lookup_counts(1).size(), 1u);
}

// A notebook of the first version (saved entries and a history, no entry ids, no
// counts) is brought up to date in place: every entry and lookup kept under its id,
// the entries saved again updated, not doubled.
TEST(NotebookStore, AFileOfTheFirstVersionIsBroughtUpToDate) {
  TestFolder folder;
  std::filesystem::create_directories(folder.notebook().parent_path());
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.notebook().c_str(), &db), SQLITE_OK);
    const char* v1 =
        "CREATE TABLE settings(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE history(id INTEGER PRIMARY KEY, word TEXT NOT NULL, base_form TEXT NOT NULL,"
        " looked_up_at INTEGER NOT NULL);"
        "CREATE TABLE saved(id INTEGER PRIMARY KEY, word TEXT NOT NULL, base_form TEXT NOT NULL,"
        " gender TEXT NOT NULL, form TEXT NOT NULL, meaning TEXT NOT NULL, saved_at INTEGER NOT "
        "NULL, UNIQUE(word, base_form));"
        "CREATE INDEX saved_by_base_form ON saved(base_form);"
        "CREATE TABLE saved_cells(entry INTEGER NOT NULL, row INTEGER NOT NULL, cell INTEGER NOT "
        "NULL, text TEXT NOT NULL, PRIMARY KEY(entry, row, cell)) WITHOUT ROWID;"
        "INSERT INTO saved VALUES(7, 'ženy', 'že-na', 'ž.', 'ženy：複数', '女', 100);"
        "INSERT INTO saved_cells VALUES(7, 0, 0, '1. pád'), (7, 0, 1, 'ženy');"
        "INSERT INTO history VALUES(3, 'ženy', 'že-na', 90);"
        "INSERT INTO settings VALUES('keep_history', '1');"
        "PRAGMA application_id = 1129993282; PRAGMA user_version = 1;";
    ASSERT_EQ(sqlite3_exec(db, v1, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  NotebookStore store(folder.notebook(), ticking_clock());
  EXPECT_FALSE(store.take_problem().has_value());
  const auto back = store.saved(7);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->word, "ženy");
  EXPECT_EQ(back->entry_id, "");
  EXPECT_EQ(back->rows, (table::TableRows{{"1. pád", "ženy"}}));
  EXPECT_EQ(history_words(store), "ženy/že-na");
  EXPECT_EQ(counts(store), "");
  EXPECT_EQ(store.save(entry("ženy", "že-na")), 7);
  EXPECT_EQ(listed(store), "ženy/že-na");
  EXPECT_EQ(store.record_lookup("ženu", "že-na")->count, 1);
  EXPECT_TRUE(store.is_saved("ženu", "že-na", ""));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(folder.notebook().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), 2);
  sqlite3_finalize(version);
  sqlite3_close(db);
}

TEST(NotebookStore, SavedEntryComesBackWhole) {
  TestFolder folder;
  NotebookStore store(folder.notebook(), ticking_clock(1'234));
  SavedEntry e =
      entry("potoka", "potok",
            {{"", "jednotné číslo", "množné číslo"}, {"1. pád", "potok", "potoky"}, {"x"}});
  const auto id = store.save(e);
  ASSERT_TRUE(id);
  const auto back = store.saved(*id);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->word, e.word);
  EXPECT_EQ(back->base_form, e.base_form);
  EXPECT_EQ(back->gender, e.gender);
  EXPECT_EQ(back->form, e.form);
  EXPECT_EQ(back->meaning, e.meaning);
  EXPECT_EQ(back->rows, e.rows);
  EXPECT_EQ(back->saved_at, 1'234);
  // Saved again with fewer rows: the old rows are gone, the time is new.
  e.rows = {{"only"}};
  e.meaning = "";
  ASSERT_EQ(store.save(e), id);
  const auto again = store.saved(*id);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rows, e.rows);
  EXPECT_EQ(again->meaning, "");
  EXPECT_GT(again->saved_at, 1'234);
}

// Text a page may hold must come back byte for byte: quotes and SQL, U+0000, ill-formed
// UTF-8, tabs and line breaks, characters outside the BMP, and a very large cell.
TEST(NotebookStore, HostileAndHugeCellTextRoundTripsExactly) {
  TestFolder folder;
  const std::string huge(4 * 1024 * 1024, 'x');
  table::TableRows rows = {
      {"'); DROP TABLE saved; --", std::string("a\0b", 3), "\xff\xfe\xc3"},
      {"tab\there", "line\nbreak\r\n", "𝄞😀 [exec rm] $x {}"},
      {huge + "ž", "", " "},
  };
  for (int i = 0; i < 7; ++i) rows.push_back({"r" + std::to_string(i), "b", "c"});
  {
    NotebookStore store(folder.notebook());
    ASSERT_TRUE(store.save(entry(std::string("w\0'\"", 4), "b\xff", rows)));
  }
  NotebookStore store(folder.notebook());
  const auto found = store.find_saved(std::string("w\0'\"", 4));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->base_form, "b\xff");
  EXPECT_TRUE(found->rows == rows) << "the rows changed on their way through the file";
}

TEST(NotebookStore, StartUpWritesNothing) {
  TestFolder folder;
  {
    NotebookStore store(folder.notebook());
    EXPECT_TRUE(store.find_saved("x") == std::nullopt);
    store.saved_lines();
    store.history();
    store.keeps_history();
    store.anki_deck();
    store.clear_history();
  }
  EXPECT_FALSE(std::filesystem::exists(folder.notebook().parent_path()))
      << "reading created the notebook";
  {
    NotebookStore store(folder.notebook());
    ASSERT_TRUE(store.save(entry("ženy", "žena")));
  }
  const std::string before = bytes_of(folder.notebook());
  const auto time_before = std::filesystem::last_write_time(folder.notebook());
  {
    NotebookStore store(folder.notebook());
    EXPECT_EQ(listed(store), "ženy/žena");
    store.history();
    store.keeps_history();
  }
  EXPECT_EQ(bytes_of(folder.notebook()), before);
  EXPECT_EQ(std::filesystem::last_write_time(folder.notebook()), time_before);
  EXPECT_FALSE(std::filesystem::exists(folder.notebook().string() + "-wal") &&
               std::filesystem::file_size(folder.notebook().string() + "-wal") > 0)
      << "a read left a write-ahead log behind";
}

// Two windows on one file: each sees the other's saves, and a change waits for the
// other's transaction instead of failing with "database is locked".
TEST(NotebookStore, TwoConnectionsSaveAndReadTheSameFile) {
  TestFolder folder;
  const auto clock = ticking_clock();
  NotebookStore first(folder.notebook(), clock);
  ASSERT_TRUE(first.save(entry("ženy", "žena")));
  NotebookStore second(folder.notebook(), clock);
  EXPECT_EQ(listed(second), "ženy/žena");
  ASSERT_TRUE(second.save(entry("potoka", "potok")));
  EXPECT_EQ(listed(first), "potoka/potok,ženy/žena");

  // A third connection holds the write lock for a while.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(folder.notebook().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread holder([db] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(first.save(entry("nést", "nést")));
  EXPECT_TRUE(second.record_lookup("nést", "nést"));
  holder.join();
  sqlite3_close(db);
  EXPECT_EQ(listed(second), "nést/nést,potoka/potok,ženy/žena");
  EXPECT_EQ(history_words(first), "nést/nést");
  EXPECT_FALSE(first.take_problem().has_value());
  EXPECT_FALSE(second.take_problem().has_value());
}

// Two windows started together, neither notebook there yet: both create the file at
// once (one of them switches it to WAL while the other's first transaction runs).
// Each save lands, and neither is told the notebook is unusable. Thirty rounds, as
// the race is lost only now and then.
TEST(NotebookStore, TwoProcessesCreatingTheNotebookAtOnceBothSave) {
  for (int round = 0; round < 30; ++round) {
    TestFolder folder;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* word : {"ženy", "potoka"}) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(start[1]);
        char c;
        if (read(start[0], &c, 1) != 0) _exit(10);  // both go when the pipe closes
        NotebookStore store(folder.notebook());
        const bool saved = store.save(entry(word, word)).has_value();
        const auto problem = store.take_problem();
        if (problem) _exit(20 + static_cast<int>(problem->kind));
        _exit(saved ? 0 : 11);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0)
          << "round " << round << ": 11 is a lost save, 20 and up a problem of that kind";
    }
    NotebookStore store(folder.notebook());
    std::vector<std::string> words;
    for (const SavedLine& line : store.saved_lines()) words.push_back(line.word);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"potoka", "ženy"})) << "round " << round;
    if (HasFailure()) break;
  }
}

// A notebook another program holds past the busy timeout is busy, not unusable: the
// learner is told so, it is used once free, and the one notice of a real failure
// is still there to give.
TEST(NotebookStore, FileHeldPastTheBusyTimeoutIsBusyNotUnusable) {
  TestFolder folder;
  {
    NotebookStore store(folder.notebook());
    ASSERT_TRUE(store.save(entry("ženy", "žena")));
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(folder.notebook().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  NotebookStore store(folder.notebook());  // waits the busy timeout, then gives up
  auto problem = store.take_problem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, ProblemKind::kBusy);
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  EXPECT_EQ(listed(store), "ženy/žena");
  EXPECT_TRUE(store.save(entry("potoka", "potok")));
  EXPECT_FALSE(store.take_problem().has_value());
  EXPECT_EQ(listed(store), "potoka/potok,ženy/žena");
}

// A process killed while it saves loses nothing it had committed, and the file stays
// a sound notebook.
TEST(NotebookStore, KilledDuringSavesLosesNothingCommitted) {
  TestFolder folder;
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    NotebookStore store(folder.notebook());
    table::TableRows rows(10, {std::string(2000, 'a'), "b", "c"});
    for (int i = 0;; ++i) {
      if (!store.save(entry("w" + std::to_string(i), "b", rows))) _exit(2);
      const char c = 1;
      if (write(pipe_fds[1], &c, 1) != 1) _exit(3);  // committed
    }
  }
  close(pipe_fds[1]);
  int committed = 0;
  char c;
  while (committed < 50 && read(pipe_fds[0], &c, 1) == 1) ++committed;
  kill(child, SIGKILL);
  // What was committed while the parent read on is committed too: count it all.
  int status = 0;
  waitpid(child, &status, 0);
  while (read(pipe_fds[0], &c, 1) == 1) ++committed;
  close(pipe_fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";
  ASSERT_GE(committed, 50);

  NotebookStore store(folder.notebook());
  const std::vector<SavedLine> lines = store.saved_lines();
  EXPECT_GE(lines.size(), static_cast<size_t>(committed));
  EXPECT_LE(lines.size(), static_cast<size_t>(committed) + 1);  // the one in flight may have landed
  for (int i = 0; i < committed; ++i) {
    const auto e = store.find_saved("w" + std::to_string(i));
    ASSERT_TRUE(e) << "w" << i << " was committed and is gone";
    EXPECT_EQ(e->rows.size(), 10u);
  }
  EXPECT_FALSE(store.take_problem().has_value());
  EXPECT_TRUE(store.save(entry("after", "after")));
}

std::vector<std::filesystem::path> set_aside_files(const TestFolder& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(folder.notebook().parent_path()))
    if (f.path().filename().string().starts_with("notebook.sqlite3.broken-"))
      files.push_back(f.path());
  return files;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file at the notebook's path that is not a notebook: its bytes are kept under a
// dated name, a new notebook works, and the learner is told once.
struct UnusableCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

class UnusableFile : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableFile, IsSetAsideAndANewNotebookStarts) {
  TestFolder folder;
  GetParam().make(folder.notebook());
  const std::string original = bytes_of(folder.notebook());
  {
    NotebookStore store(folder.notebook(), [] { return Seconds{1'765'792'800}; });
    // Damage past the schema shows at the first read of it.
    const std::string first_list = listed(store);
    const auto problem = store.take_problem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ProblemKind::kSetAside);
    EXPECT_TRUE(problem->detail.starts_with("notebook.sqlite3.broken-20251215-"))
        << problem->detail;
    EXPECT_EQ(first_list, "");
    EXPECT_EQ(listed(store), "");
    EXPECT_TRUE(store.save(entry("ženy", "žena")));
    EXPECT_FALSE(store.take_problem().has_value()) << "told more than once";
  }
  const auto aside = set_aside_files(folder);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(bytes_of(aside[0]), original);
  NotebookStore store(folder.notebook());
  EXPECT_EQ(listed(store), "ženy/žena");
  EXPECT_FALSE(store.take_problem().has_value());
}

void make_sqlite(const std::filesystem::path& path, const char* sql) {
  std::filesystem::create_directories(path.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFile,
    ::testing::Values(
        UnusableCase{"text_file", [](const auto& p) { write_file(p, "my notes\nžena\n"); }},
        UnusableCase{"binary_junk",
                     [](const auto& p) { write_file(p, std::string(8192, '\xa5')); }},
        UnusableCase{"another_programs_database",
                     [](const auto& p) {
                       make_sqlite(
                           p, "CREATE TABLE cards(front, back); INSERT INTO cards VALUES(1,2)");
                     }},
        UnusableCase{"damaged_pages",
                     [](const auto& p) {
                       {
                         NotebookStore store(p);
                         for (int i = 0; i < 40; ++i)
                           store.save(entry("w" + std::to_string(i), "b",
                                            table::TableRows(10, {std::string(900, 'q')})));
                       }
                       std::string bytes = bytes_of(p);
                       ASSERT_GT(bytes.size(), 40'000u);
                       for (size_t i = 8192; i < 24'576; ++i) bytes[i] = static_cast<char>(i * 7);
                       write_file(p, bytes);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotebookStore, EmptySqliteFileBecomesANotebook) {
  TestFolder folder;
  make_sqlite(folder.notebook(), "PRAGMA user_version = 0");
  NotebookStore store(folder.notebook());
  EXPECT_FALSE(store.take_problem().has_value());
  EXPECT_TRUE(store.save(entry("ženy", "žena")));
  EXPECT_TRUE(set_aside_files(folder).empty());
}

TEST(NotebookStore, FileOfANewerVersionIsLeftAlone) {
  TestFolder folder;
  {
    NotebookStore store(folder.notebook());
    ASSERT_TRUE(store.save(entry("ženy", "žena")));
  }
  make_sqlite(folder.notebook(), "PRAGMA user_version = 99");
  const std::string before = bytes_of(folder.notebook());
  NotebookStore store(folder.notebook());
  const auto problem = store.take_problem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, ProblemKind::kNewerFile);
  EXPECT_FALSE(store.save(entry("potoka", "potok")));
  EXPECT_FALSE(store.record_lookup("potoka", "potok"));
  EXPECT_FALSE(store.take_problem().has_value());
  EXPECT_EQ(bytes_of(folder.notebook()), before);
  EXPECT_TRUE(set_aside_files(folder).empty());
}

// Read-only: the saved words are still read, a change fails with one problem. Run in
// a child process as an unprivileged user, since the tests may run as root, for
// whom no permission bit stops a write.
TEST(NotebookStore, ReadOnlyFolderReadsAndRefusesChangesOnce) {
  TestFolder folder;
  {
    NotebookStore store(folder.notebook());
    ASSERT_TRUE(store.save(entry("ženy", "žena")));
    ASSERT_TRUE(store.record_lookup("ženy", "žena"));
  }
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(folder.notebook().parent_path(), std::filesystem::perms(0555));
  std::filesystem::permissions(folder.notebook(), std::filesystem::perms(0444));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (getuid() == 0 && setuid(65534) != 0) _exit(10);
    NotebookStore store(folder.notebook());
    if (listed(store) != "ženy/žena") _exit(11);
    if (history_words(store) != "ženy/žena") _exit(12);
    if (store.save(entry("potoka", "potok"))) _exit(13);
    const auto problem = store.take_problem();
    if (!problem || problem->kind != ProblemKind::kReadOnly) _exit(14);
    if (store.record_lookup("a", "a") || store.set_keeps_history(false)) _exit(15);
    if (store.take_problem()) _exit(16);  // told once
    if (listed(store) != "ženy/žena") _exit(17);
    if (!store.find_saved("žena")) _exit(18);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::permissions(folder.notebook().parent_path(), std::filesystem::perms(0755));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the exit codes in the child";
}

// A full disk, as a file size limit makes it: the save fails whole, the learner is
// told once, and what was saved before is still read.
TEST(NotebookStore, FullDiskRefusesTheSaveOnceAndKeepsWhatWasSaved) {
  TestFolder folder;
  {
    NotebookStore store(folder.notebook());
    ASSERT_TRUE(store.save(entry("ženy", "žena")));
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    NotebookStore store(folder.notebook());
    if (listed(store) != "ženy/žena") _exit(11);
    const rlimit limit{256 * 1024, 256 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
    const table::TableRows huge(10, {std::string(100'000, 'x'), "b", "c"});
    if (store.save(entry("potoka", "potok", huge))) _exit(13);
    const auto problem = store.take_problem();
    if (!problem || problem->kind != ProblemKind::kDiskFull)
      _exit(problem ? 20 + static_cast<int>(problem->kind) : 14);
    if (store.save(entry("nést", "nést", huge))) _exit(15);
    if (store.take_problem()) _exit(16);  // told once
    if (listed(store) != "ženy/žena") _exit(17);
    if (!store.find_saved("žena")) _exit(18);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the exit codes in the child";
  NotebookStore store(folder.notebook());
  EXPECT_EQ(listed(store), "ženy/žena");
  EXPECT_FALSE(store.take_problem().has_value());
}

TEST(NotebookStore, NoPathKeepsNothingQuietly) {
  NotebookStore store(std::nullopt);
  EXPECT_FALSE(store.save(entry("ženy", "žena")));
  EXPECT_FALSE(store.record_lookup("ženy", "žena"));
  EXPECT_EQ(listed(store), "");
  EXPECT_FALSE(store.take_problem().has_value());
}

}  // namespace
}  // namespace notebook
