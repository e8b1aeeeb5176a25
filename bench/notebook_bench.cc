// The notebook's costs, measured on a notebook of the learner's size:
//
//   open     the store opened and the history read, as at every start (1,000 and
//            10,000 saved words, 1,000 lookups in the history)
//   save     one entry (a 10 x 3 table) saved into a notebook of 1,000 words
//   lookup   one lookup recorded in a notebook of 10,000 counted entries: the history
//            line and the count in one transaction (record_lookup), beside the same
//            transaction without the count (the history line alone, as before lookups
//            were counted): the difference is what counting adds to a lookup; and the
//            saved check of the third lookup's hint
//   window   the notebook window built and shown with 10,000 saved words, each counted
//   memory   resident memory after that, against before the notebook was opened
//
//   notebook_bench [--quick] [--keep FOLDER]
//
// The figures are medians; --quick runs each once (CI). --keep leaves a notebook of
// 1,000 words in FOLDER/czech-tables/notebook.sqlite3, for the start-up probe with
// XDG_DATA_HOME=FOLDER.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/notebook_window.h"
#include "notebook/notebook_store.h"
#include "process_memory.h"
#include "tk/interp.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

notebook::SavedEntry entry(int i) {
  notebook::SavedEntry e;
  e.word = "slovo" + std::to_string(i);
  e.base_form = "slo-vo" + std::to_string(i);
  e.gender = "s.";
  e.form = e.word + "：単数 １格・主格";
  e.meaning = "語 " + std::to_string(i);
  e.rows.push_back({"pád", "jednotné číslo", "množné číslo"});
  for (int r = 1; r < 10; ++r)
    e.rows.push_back({std::to_string(r) + ". pád", e.word + "a", e.word + "ům, " + e.word + "y"});
  return e;
}

std::filesystem::path make_folder() {
  std::string name =
      (std::filesystem::temp_directory_path() / "czt-notebook-bench-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) std::exit(1);
  return name;
}

std::filesystem::path notebook_in(const std::filesystem::path& folder) {
  return folder / "czech-tables" / "notebook.sqlite3";
}

// Every saved word looked up once (each entry counted), then 1,000 lookups of one
// entry, so that the history is full.
void fill(const std::filesystem::path& path, int words) {
  notebook::NotebookStore store(path);
  for (int i = 0; i < words; ++i) {
    const notebook::SavedEntry e = entry(i);
    store.save(e);
    store.record_lookup(e.word, e.base_form);
  }
  for (int i = 0; i < 1000; ++i) store.record_lookup("slovo" + std::to_string(i), "slo-vo");
}

// A lookup's transaction as the store runs it, on a connection of the bench's own:
// the history line (as before lookups were counted), with or without the count.
double lookup_transaction_ms(sqlite3* db, int i, bool with_count) {
  const auto start = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  std::vector<const char*> sql = {
      "SELECT id, word, base_form, entry_id FROM history ORDER BY id DESC LIMIT 1",
      "INSERT INTO history(word, base_form, entry_id, looked_up_at) VALUES(?1, ?2, '', 1)",
      "DELETE FROM history WHERE id <= (SELECT id FROM history ORDER BY id DESC LIMIT 1 OFFSET "
      "1000)"};
  if (with_count)
    sql.push_back(
        "INSERT INTO lookup_counts(entry, entry_id, word, base_form, count, last_at, sequence)"
        " VALUES(?2, '', ?1, ?2, 1, 1, (SELECT coalesce(max(sequence), 0) + 1 FROM "
        "lookup_counts)) ON CONFLICT(entry, entry_id) DO UPDATE SET count = count + 1,"
        " word = excluded.word, base_form = excluded.base_form, last_at = excluded.last_at,"
        " sequence = excluded.sequence RETURNING count");
  const notebook::SavedEntry e = entry(i);
  for (const char* s : sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, s, -1, &stmt, nullptr);
    if (sqlite3_bind_parameter_count(stmt) >= 2) {
      sqlite3_bind_text(stmt, 1, e.word.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 2, e.base_form.c_str(), -1, SQLITE_TRANSIENT);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return ms_since(start);
}

double open_ms(const std::filesystem::path& path, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    notebook::NotebookStore store(path);
    const auto history = store.history();
    store.keeps_history();
    t.push_back(ms_since(start));
  }
  return median(t);
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
  }
  const int runs = quick ? 1 : 21;
  const int large = quick ? 500 : 10000;

  const std::filesystem::path small_folder =
      keep.empty() ? make_folder() : std::filesystem::path(keep);
  const std::filesystem::path large_folder = make_folder();
  fill(notebook_in(small_folder), quick ? 100 : 1000);
  fill(notebook_in(large_folder), large);

  std::printf("open (1,000 words, 1,000 lookups):  %.2f ms\n",
              open_ms(notebook_in(small_folder), runs));
  std::printf("open (%d words, 1,000 lookups): %.2f ms\n", large,
              open_ms(notebook_in(large_folder), runs));

  {
    notebook::NotebookStore store(notebook_in(small_folder));
    std::vector<double> t;
    for (int i = 0; i < (quick ? 3 : 200); ++i) {
      const auto start = Clock::now();
      store.save(entry(i % 1000));
      t.push_back(ms_since(start));
    }
    std::printf("save one entry (10 x 3):           %.2f ms median, %.2f ms slowest\n", median(t),
                *std::max_element(t.begin(), t.end()));
  }

  {
    const int n = quick ? 3 : 400;
    std::vector<double> counted, saved_check;
    {
      notebook::NotebookStore store(notebook_in(large_folder));
      for (int i = 0; i < n; ++i) {
        const notebook::SavedEntry e = entry(i % large);
        const auto start = Clock::now();
        store.record_lookup(e.word + "x", e.base_form);
        counted.push_back(ms_since(start));
        const auto check = Clock::now();
        store.is_saved(e.word, e.base_form, "");
        saved_check.push_back(ms_since(check));
      }
    }
    // The transaction with and without the count, alternately on one connection, so
    // that both see the same file and cache.
    sqlite3* db = nullptr;
    sqlite3_open(notebook_in(large_folder).c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    std::vector<double> alone, with_count;
    for (int i = 0; i < n; ++i) {
      alone.push_back(lookup_transaction_ms(db, i % large, false));
      with_count.push_back(lookup_transaction_ms(db, i % large, true));
    }
    sqlite3_close(db);
    std::printf(
        "lookup recorded (%d counted entries): %.3f ms median (record_lookup); its "
        "transaction %.3f ms, %.3f ms without the count: counting adds %.3f ms; the "
        "hint's saved check %.3f ms\n",
        large, median(counted), median(with_count), median(alone),
        median(with_count) - median(alone), median(saved_check));
  }

  auto tk = tk::Interp::create("czt-notebook-bench");
  tk->update();
  // The window with an empty notebook first: what the words add is measured apart
  // from what the window itself costs.
  const std::filesystem::path empty_folder = make_folder();
  {
    notebook::NotebookStore empty(notebook_in(empty_folder));
    app::NotebookWindow window(*tk, empty, {});
    window.show();
    tk->update();
  }
  const long before_kb = czt_test::resident_kb();
  notebook::NotebookStore store(notebook_in(large_folder));
  std::vector<double> t;
  for (int i = 0; i < (quick ? 1 : 5); ++i) {
    app::NotebookWindow window(*tk, store, {});
    const auto start = Clock::now();
    window.show();
    tk->update();
    t.push_back(ms_since(start));
  }
  app::NotebookWindow window(*tk, store, {});
  window.show();
  tk->update();
  const long after_kb = czt_test::resident_kb();
  std::printf("notebook window, %d words and their counts: %.1f ms median (shown and drawn)\n",
              large, median(t));
  std::printf(
      "resident memory: %.1f MB with an empty notebook's window, %.1f MB with %d words (+%.1f "
      "MB)\n",
      before_kb / 1024.0, after_kb / 1024.0, large, (after_kb - before_kb) / 1024.0);

  std::error_code ec;
  if (keep.empty()) std::filesystem::remove_all(small_folder, ec);
  std::filesystem::remove_all(large_folder, ec);
  std::filesystem::remove_all(empty_folder, ec);
  return 0;
}
