// The learner's notebook: one SQLite file holding the saved entries, the history of
// lookups, how often each entry was looked up, and the settings: the switch of the
// history (and the counting), and the Anki deck the learner chose.
//
// The file is opened when the store is made and created only at the first change;
// a start-up that changes nothing writes nothing. Every change is one transaction
// (BEGIN IMMEDIATE ... COMMIT) in WAL mode, so a process killed mid-save leaves the
// file as it was after the last commit, and a second window reading or writing the
// same file waits (busy timeout) instead of failing.
//
// Files the store cannot use are never deleted:
//   - not SQLite, damaged, or another program's database: renamed beside itself with
//     the date ("notebook.sqlite3.broken-20261215-093000"), and a new notebook starts.
//     A file is checked at opening only as far as its header and schema (a full check
//     would cost the start-up a millisecond per hundred words); damage further in is
//     found when it is read, and the file is set aside then;
//   - made by a newer version of this program: left as it is, the notebook unused.
// A write that fails (read-only folder, full disk) changes nothing; the lookups go on.
// Each such event leaves a Problem that take_problem() hands out once, for the one
// message the learner sees; later failures of the same kind stay silent. A file held
// by another window past the busy timeout is only busy, never unusable: that change
// is refused and told each time, and the next one tries again (a file busy at
// opening is opened at the next use).
//
// Not thread-safe: one store per thread (the window's), one connection each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "notebook/saved_entry.h"

struct sqlite3;

namespace notebook {

struct SqlError;

enum class ProblemKind {
  kSetAside,   // an unusable file was renamed to `detail`; a new notebook started
  kNewerFile,  // the file comes from a newer version of the program; not used
  kReadOnly,   // the file or its folder cannot be written
  kDiskFull,
  kBusy,   // another connection held the file past the busy timeout; told each time
  kOther,  // any other failure; `detail` is SQLite's message
};

struct Problem {
  ProblemKind kind;
  std::string detail;
};

class NotebookStore {
 public:
  // The most history entries kept; older ones are dropped as new ones come.
  static constexpr size_t kMaxHistory = 1000;
  // How long a change waits for another window's change to end.
  static constexpr int kBusyTimeoutMs = 5000;

  using Clock = std::function<Seconds()>;

  // The notebook at `path` (nothing: no notebook, every change refused quietly).
  // `now` gives the time for the dates stored; the system clock by default.
  explicit NotebookStore(std::optional<std::filesystem::path> path, Clock now = {});
  ~NotebookStore();
  NotebookStore(const NotebookStore&) = delete;
  NotebookStore& operator=(const NotebookStore&) = delete;

  // Saves `entry` (its id and saved_at are ignored) under its word, base form and
  // entry id, replacing what was saved under them before; its id, or nothing on
  // failure.
  std::optional<std::int64_t> save(const SavedEntry& entry);
  bool remove(std::int64_t id);
  // Puts removed entries back as they were (their dates, and their ids where no entry
  // took one since), all or none; an entry saved again meanwhile under the same word,
  // base form and entry id is newer and stays.
  bool restore(const std::vector<SavedEntry>& entries);
  // Every saved entry without its table, the latest saved first.
  std::vector<SavedLine> saved_lines();
  std::optional<SavedEntry> saved(std::int64_t id);
  // The saved entry latest saved whose word or base form (without its hyphenation
  // marks) is `word` (exactly).
  std::optional<SavedEntry> find_saved(const std::string& word);
  // The entry saved under exactly `word`, `base_form` and `entry_id`, without its table
  // (and without its count).
  std::optional<SavedLine> find_line(const std::string& word, const std::string& base_form,
                                     const std::string& entry_id = {});

  // Whether an entry of that base form and entry id is saved (under any typed word;
  // with no base form, under `word`).
  bool is_saved(const std::string& word, const std::string& base_form, const std::string& entry_id);

  // A lookup as record_lookup counted it.
  struct Counted {
    std::int64_t count = 0;   // the entry's lookups, this one included
    bool new_lookup = false;  // false: the same word again straight after itself
  };
  // Records a lookup that showed a table in the history and counts it for its entry
  // (base form and entry id, whatever form was typed), unless keeping the history is
  // off; nothing when off or when the write fails. The same word of the same entry
  // again straight after itself is one lookup, dated anew. The counts are kept apart
  // from the history: its cap drops old words, never their counts.
  std::optional<Counted> record_lookup(const std::string& word, const std::string& base_form,
                                       const std::string& entry_id = {});
  // The history, oldest first.
  std::vector<HistoryEntry> history();
  // The counted entries, the latest looked up first, at most `limit` of them.
  std::vector<LookupCount> lookup_counts(size_t limit = SIZE_MAX);
  // Removes the history and the counts.
  bool clear_history();
  // Puts a cleared history back: its entries (history(), oldest first) before those
  // recorded since, with their dates, the newest kMaxHistory of them all kept; and its
  // counts (lookup_counts() taken before the clearing) added to any counted since,
  // below them in the order. All or none.
  bool restore_history(const std::vector<HistoryEntry>& earlier,
                       const std::vector<LookupCount>& counts = {});
  bool keeps_history();
  // Switching it off keeps what was recorded; clear_history() removes that.
  bool set_keeps_history(bool keep);

  // The Anki deck the learner chose, as given to set_anki_deck; "" when none was (the
  // caller's default then holds) or the file cannot be read.
  std::string anki_deck();
  bool set_anki_deck(const std::string& deck);

  // The file's path, if any; whether it exists yet.
  const std::optional<std::filesystem::path>& path() const { return path_; }
  // A problem not yet handed out, each kind at most once per store.
  std::optional<Problem> take_problem();

 private:
  enum class State { kNone, kNotCreated, kBusyAtOpen, kOpen, kReadOnly, kUnusable };
  bool open_read_only();
  bool readable();
  void open_existing();
  bool create();
  void close();
  void set_aside();
  bool ensure_open_for_change();
  // Runs `change` in one transaction; false (and a problem noted) when it fails.
  bool change(const std::function<void()>& change);
  void note_failure(int code, const std::string& message);
  void failed(const SqlError& e);
  void note(Problem problem);

  std::optional<std::filesystem::path> path_;
  Clock now_;
  State state_ = State::kNone;
  sqlite3* db_ = nullptr;
  std::vector<Problem> pending_;
  std::vector<ProblemKind> told_;
};

}  // namespace notebook
