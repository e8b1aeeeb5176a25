// The Anki export through the real notebook window, at the sizes and faults a
// learner's machine meets: a notebook of 100,000 words, written while the window
// answers its events within 100 ms (a 10 ms timer measures it), busy and with a
// cancel; a cancel, and a disk that fills (a file size limit), each leaving the
// earlier export whole and no temporary file beside it.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "anki/anki_file.h"
#include "app/form_line.h"
#include "app/notebook_texts.h"
#include "notebook/notebook_store.h"
#include "scratch_folder.h"
#include "window_driver.h"

namespace czt_test {
namespace {

using ::testing::HasSubstr;
using N = app::NotebookWindow::Paths;
namespace fs = std::filesystem;

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AnkiExportWindowTest : public WindowDriver {
 protected:
  void SetUp() override {
    open_window("https://127.0.0.1:9/");  // no lookups here
    window.reset();                       // built again on this test's notebook
    destroy_widgets();
    window = std::make_unique<app::MainWindow>(*tk, site_at("https://127.0.0.1:9/", 1),
                                               files::dictionary_folder(), meaning_folder,
                                               notebook_file());
    tk->update();
    window->open_notebook();
  }

  fs::path notebook_file() const { return fs::path(folder_.path()) / "notebook.sqlite3"; }
  fs::path export_folder() const { return fs::path(folder_.path()) / "exports"; }
  std::string status() { return tk->get_var(app::NotebookWindow::kStatusVar); }
  app::NotebookWindow& notebook_window() { return *window->notebook_window(); }

  // potok's saved entry, as the window saves it.
  static notebook::SavedEntry potok() {
    notebook::SavedEntry e;
    e.word = "potoka";
    e.base_form = "po-tok";
    e.gender = "rod mužský neživotný";
    e.meaning = "小川";
    e.rows = {{"pád", "jednotné číslo", "množné číslo"},
              {"1. pád", "potok", "potoky"},
              {"2. pád", "potoka", "potoků"},
              {"3. pád", "potoku", "potokům"},
              {"4. pád", "potok", "potoky"},
              {"5. pád", "potoku", "potoky"},
              {"6. pád", "potoku", "potocích"},
              {"7. pád", "potokem", "potoky"}};
    return e;
  }

  // `count` more saved words, each with potok's table with forms of its own: potok
  // saved through the window's store, the rest copied from it by SQL in one
  // transaction (saved one by one they would take the test minutes).
  void save_words(int count) {
    ASSERT_TRUE(window->notebook().save(potok()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(notebook_file().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    const std::string n = std::to_string(count - 1);
    const std::string sql =
        "BEGIN; CREATE TEMP TABLE before AS SELECT max(id) AS id FROM saved;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        n +
        ") INSERT INTO saved(word, base_form, gender, form, meaning, saved_at)"
        " SELECT word || '-' || (SELECT id FROM before) || '-' || i, base_form, gender, form,"
        " meaning, saved_at - i FROM saved, n WHERE word = 'potoka';"
        "INSERT INTO saved_cells(entry, row, cell, text) SELECT s.id, c.row, c.cell,"
        " CASE WHEN c.row > 0 AND c.cell > 0 THEN c.text || '-' || s.id ELSE c.text END"
        " FROM saved s, saved_cells c WHERE s.id > (SELECT id FROM before)"
        " AND c.entry = (SELECT id FROM saved WHERE word = 'potoka'); COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    notebook_window().refresh();
  }

  // Starts an export to `file`; true once it has ended (within `limit`).
  bool export_until_done(const fs::path& file,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(60'000)) {
    if (!notebook_window().export_to(file)) return false;
    return pump_while_not(
        *tk, [this] { return !notebook_window().exporting(); }, limit);
  }

  bool busy() { return tk->call({"tk", "busy", "status", N::kTabs}) == "1"; }
  bool cancel_shown() { return tk->call({"winfo", "manager", N::kCancelExport}) == "pack"; }

  // The names in the export folder: the file alone once an export has ended.
  std::vector<std::string> exported_names() const {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(export_folder()))
      names.push_back(f.path().filename().string());
    return names;
  }

  ScratchFolder folder_;
};

TEST_F(AnkiExportWindowTest, HundredThousandWordsWhileTheWindowAnswers) {
  save_words(100'000);
  fs::create_directories(export_folder());
  const fs::path file = export_folder() / "anki.txt";
  // A timer every 10 ms records when it ran: a gap between two runs is how long the
  // event loop could not answer.
  tk->set_var("::czt_test_ticks", "");
  tk->call({"proc", "::czt_test_tick", "",
            "lappend ::czt_test_ticks [clock milliseconds]; after 10 ::czt_test_tick"});
  tk->call({"::czt_test_tick"});

  const auto start = Clock::now();
  ASSERT_TRUE(notebook_window().export_to(file));
  const auto start_took = Clock::now() - start;
  EXPECT_TRUE(busy());
  EXPECT_TRUE(cancel_shown());
  EXPECT_THAT(status(), HasSubstr("書き出しています…"));
  bool progress_seen = false;
  ASSERT_TRUE(pump_while_not(
      *tk,
      [&] {
        progress_seen = progress_seen || status().find("/ 100000 語") != std::string::npos;
        return !notebook_window().exporting();
      },
      std::chrono::milliseconds(90'000)));
  const double export_s = std::chrono::duration<double>(Clock::now() - start).count();
  tk->call({"after", "cancel", "::czt_test_tick"});

  std::vector<long long> ticks;
  for (const std::string& t : tk->call_list({"set", "::czt_test_ticks"}))
    ticks.push_back(std::stoll(t));
  ASSERT_GT(ticks.size(), 10u);
  long long longest_gap = 0;
  for (size_t i = 1; i < ticks.size(); ++i)
    longest_gap = std::max(longest_gap, ticks[i] - ticks[i - 1]);
  std::printf(
      "export of 100,000 words: %.1f s; the event loop's longest gap %lld ms, start %.1f ms\n",
      export_s, longest_gap, std::chrono::duration<double, std::milli>(start_took).count());
  EXPECT_LT(longest_gap, 100) << "the window stopped answering";
  EXPECT_LT(start_took, std::chrono::milliseconds(100));
  EXPECT_TRUE(progress_seen);

  EXPECT_EQ(status(), "100000 語を書き出しました: anki.txt");
  EXPECT_FALSE(busy());
  EXPECT_FALSE(cancel_shown());
  EXPECT_EQ(exported_names(), std::vector<std::string>{"anki.txt"});
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "#separator:tab");
  size_t lines = 1;
  for (; std::getline(in, line); ++lines) {
  }
  // Every word's forms are its own: all its notes are written.
  EXPECT_EQ(lines, 5u + anki::anki_cards(potok(), {app::gender_name}).size() * 100'000u);
}

TEST_F(AnkiExportWindowTest, CancelLeavesTheEarlierExport) {
  save_words(20'000);
  fs::create_directories(export_folder());
  const fs::path file = export_folder() / "anki.txt";
  std::ofstream(file, std::ios::binary) << "#separator:tab\nthe earlier export\n";
  ASSERT_TRUE(notebook_window().export_to(file));
  pump(200);
  ASSERT_TRUE(notebook_window().exporting()) << "over before the cancel: make it bigger";
  click(N::kCancelExport);
  ASSERT_TRUE(pump_while_not(
      *tk, [this] { return !notebook_window().exporting(); }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(status(), app::kExportCancelledText);
  EXPECT_EQ(bytes_of(file), "#separator:tab\nthe earlier export\n");
  EXPECT_EQ(exported_names(), std::vector<std::string>{"anki.txt"});
  EXPECT_FALSE(busy());
  EXPECT_FALSE(cancel_shown());
  // A second export while one runs is refused with a message; the next one works.
  ASSERT_TRUE(notebook_window().export_to(file));
  EXPECT_FALSE(notebook_window().export_to(file));
  EXPECT_EQ(status(), app::kExportRunningText);
  ASSERT_TRUE(pump_while_not(
      *tk, [this] { return !notebook_window().exporting(); }, std::chrono::milliseconds(60'000)));
  EXPECT_EQ(status(), "20000 語を書き出しました: anki.txt");
}

// The disk fills as the export writes (a file size limit stands in for it): the
// learner is told why, and the earlier complete export is still there, whole.
TEST_F(AnkiExportWindowTest, FullDiskKeepsTheEarlierCompleteExport) {
  save_words(40);
  fs::create_directories(export_folder());
  const fs::path file = export_folder() / "anki.txt";
  ASSERT_TRUE(export_until_done(file));
  const std::string earlier = bytes_of(file);
  ASSERT_GT(earlier.size(), 20'000u);
  ASSERT_LT(earlier.size(), 64'000u);
  save_words(3000);  // some 2 MB of notes

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous_handler = signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
  const rlimit limit{256 * 1024, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool ended = export_until_done(file);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, previous_handler);

  ASSERT_TRUE(ended);
  EXPECT_EQ(status(),
            "書き出せませんでした（ディスクの空きが足りません）: anki.txt。ファイルは書き換えていま"
            "せん。");
  EXPECT_EQ(bytes_of(file), earlier);
  EXPECT_EQ(exported_names(), std::vector<std::string>{"anki.txt"});
  EXPECT_FALSE(busy());
}

}  // namespace
}  // namespace czt_test
