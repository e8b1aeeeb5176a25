#include "notebook/notebook_store.h"
#include "notebook/local_time.h"
#include "text/hyphenation.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace notebook {

// A failed SQLite call: its extended result code and message.
struct SqlError : std::runtime_error {
  SqlError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
  int code;
};

namespace {

// Marks the file as this program's notebook ("CZTB"); any other SQLite file is
// someone else's.
constexpr int kApplicationId = 0x435A5442;

// Each step takes the file from version i to i + 1; version 0 is an empty file.
// A later version of the program appends steps and never changes earlier ones.
constexpr const char* kMigrations[] = {
    "CREATE TABLE settings(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE history(id INTEGER PRIMARY KEY, word TEXT NOT NULL, base_form TEXT NOT NULL,"
    " looked_up_at INTEGER NOT NULL);"
    "CREATE TABLE saved(id INTEGER PRIMARY KEY, word TEXT NOT NULL, base_form TEXT NOT NULL,"
    " gender TEXT NOT NULL, form TEXT NOT NULL, meaning TEXT NOT NULL, saved_at INTEGER NOT NULL,"
    " UNIQUE(word, base_form));"
    "CREATE INDEX saved_by_base_form ON saved(base_form);"
    "CREATE TABLE saved_cells(entry INTEGER NOT NULL, row INTEGER NOT NULL, cell INTEGER NOT NULL,"
    " text TEXT NOT NULL, PRIMARY KEY(entry, row, cell)) WITHOUT ROWID;",
    // The site's entry id beside the base form, in saved entries and the history, and
    // the lookups counted by entry apart from the history's cap. SQLite changes no
    // table's UNIQUE in place: the saved entries move to a new table, their ids kept.
    "CREATE TABLE saved_v2(id INTEGER PRIMARY KEY, word TEXT NOT NULL, base_form TEXT NOT NULL,"
    " entry_id TEXT NOT NULL DEFAULT '', gender TEXT NOT NULL, form TEXT NOT NULL,"
    " meaning TEXT NOT NULL,"
    " saved_at INTEGER NOT NULL, UNIQUE(word, base_form, entry_id));"
    "INSERT INTO saved_v2(id, word, base_form, entry_id, gender, form, meaning, saved_at)"
    " SELECT id, word, base_form, '', gender, form, meaning, saved_at FROM saved;"
    "DROP TABLE saved;"
    "ALTER TABLE saved_v2 RENAME TO saved;"
    "CREATE INDEX saved_by_base_form ON saved(base_form, entry_id);"
    "ALTER TABLE history ADD COLUMN entry_id TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE lookup_counts(entry TEXT NOT NULL, entry_id TEXT NOT NULL, word TEXT NOT NULL,"
    " base_form TEXT NOT NULL, count INTEGER NOT NULL, last_at INTEGER NOT NULL,"
    " sequence INTEGER NOT NULL, PRIMARY KEY(entry, entry_id)) WITHOUT ROWID;"
    "CREATE INDEX lookup_counts_in_order ON lookup_counts(sequence);",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
    throw SqlError(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

void exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw SqlError(sqlite3_extended_errcode(db), text);
  }
}

// One prepared statement; text is bound and read with its length, so any bytes
// (U+0000 included) come back exactly as they went in.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    check(db, sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, const std::string& text) {
    check(db_,
          sqlite3_bind_text64(stmt_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
  }
  Statement& bind(int i, std::int64_t value) {
    check(db_, sqlite3_bind_int64(stmt_, i, value));
    return *this;
  }
  // Steps once: true while a row is there.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    check(db_, rc);
    return rc == SQLITE_ROW;
  }
  void run() {
    while (step()) {
    }
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
  }
  std::int64_t integer(int i) { return sqlite3_column_int64(stmt_, i); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t pragma_value(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  return s.step() ? s.integer(0) : 0;
}

// Each connection: waits for another window's change, gives extended codes, and in
// WAL mode syncs at checkpoints only: a commit survives the process being killed
// (a power cut may lose the last few).
void configure(sqlite3* db) {
  sqlite3_busy_timeout(db, NotebookStore::kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

// The URI that opens `path` for reading only and without locks or a shared-memory
// file, for a notebook in a folder that cannot be written.
std::string read_only_uri(const std::string& path) {
  std::string uri = "file:";
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.size() > 1 && p[1] == ':') uri += '/';  // C:/...
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : p) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c == ':') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

Seconds system_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "20261215-093000", in local time: the date a set-aside file is named with.
std::string file_stamp(Seconds when) { return local_time_text(when, "%Y%m%d-%H%M%S"); }

std::string utf8_name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::filesystem::path with_suffix(const std::filesystem::path& path, const std::string& suffix) {
  std::filesystem::path p = path;
  p += suffix;
  return p;
}

bool is_unusable_file(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The rows of entry `id`.
table::TableRows read_rows(sqlite3* db, std::int64_t id) {
  Statement s(db, "SELECT row, text FROM saved_cells WHERE entry = ? ORDER BY row, cell");
  s.bind(1, id);
  table::TableRows rows;
  std::int64_t current = -1;
  while (s.step()) {
    if (s.integer(0) != current) {
      current = s.integer(0);
      rows.emplace_back();
    }
    rows.back().push_back(s.text(1));
  }
  return rows;
}

std::optional<SavedEntry> read_entry(sqlite3* db, const char* sql, const std::string& key,
                                     std::int64_t id) {
  Statement s(db, sql);
  if (!key.empty()) {
    s.bind(1, key);
    s.bind(2, text::without_hyphenation(key));
  } else {
    s.bind(1, id);
  }
  if (!s.step()) return std::nullopt;
  SavedEntry e;
  e.id = s.integer(0);
  e.word = s.text(1);
  e.base_form = s.text(2);
  e.gender = s.text(3);
  e.form = s.text(4);
  e.meaning = s.text(5);
  e.saved_at = s.integer(6);
  e.entry_id = s.text(7);
  e.rows = read_rows(db, e.id);
  return e;
}

bool is_busy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// WAL: a reader never waits for a writer, and a commit is one append. The switch
// needs the file to itself and SQLite gives up at once, without the busy handler,
// while another connection holds it (another window creating the same notebook):
// it is tried again until the busy timeout has passed.
void switch_to_wal(sqlite3* db) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(NotebookStore::kBusyTimeoutMs);
  for (int pause_ms = 1;; pause_ms = std::min(pause_ms * 2, 20)) {
    try {
      {
        Statement mode(db, "PRAGMA journal_mode");
        if (mode.step() && mode.text(0) == "wal") return;
      }
      Statement change(db, "PRAGMA journal_mode=WAL");
      if (change.step() && change.text(0) == "wal") return;
      // Another mode answered: the switch was refused without an error.
      throw SqlError(SQLITE_BUSY, "the switch to WAL was refused");
    } catch (const SqlError& e) {
      if (!is_busy(e.code) || std::chrono::steady_clock::now() >= deadline) throw;
    }
    sqlite3_sleep(pause_ms);
  }
}

constexpr const char* kEntryColumns =
    "SELECT id, word, base_form, gender, form, meaning, saved_at, entry_id FROM saved ";

// What names an entry in the counts: its base form, or the typed word when the page
// named none.
const std::string& count_key(const std::string& word, const std::string& base_form) {
  return base_form.empty() ? word : base_form;
}

// The cells of entry `id`, in place of any it had.
void write_cells(sqlite3* db, std::int64_t id, const table::TableRows& rows) {
  Statement drop(db, "DELETE FROM saved_cells WHERE entry = ?");
  drop.bind(1, id).run();
  Statement cell(db, "INSERT INTO saved_cells(entry, row, cell, text) VALUES(?, ?, ?, ?)");
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      cell.reset();
      cell.bind(1, id).bind(2, static_cast<std::int64_t>(r)).bind(3, static_cast<std::int64_t>(c));
      cell.bind(4, rows[r][c]).run();
    }
  }
}

}  // namespace

NotebookStore::NotebookStore(std::optional<std::filesystem::path> path, Clock now)
    : path_(std::move(path)), now_(now ? std::move(now) : Clock(system_now)) {
  if (!path_) return;
  std::error_code ec;
  if (!std::filesystem::exists(*path_, ec)) {
    state_ = State::kNotCreated;
    return;
  }
  open_existing();
}

NotebookStore::~NotebookStore() { close(); }

void NotebookStore::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Opens the file without writing to it, unless it is an older version to bring up
// to date. A file that is not a usable notebook is set aside.
void NotebookStore::open_existing() {
  const std::string name = utf8_name(*path_);
  int rc =
      sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    note_failure(db_ ? sqlite3_extended_errcode(db_) : rc,
                 db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    close();
    state_ = State::kUnusable;
    return;
  }
  configure(db_);
  try {
    // Reading the schema is the first read of the file: a file that is not SQLite or
    // is damaged in its first pages fails here.
    const std::int64_t tables = pragma_value(db_, "SELECT count(*) FROM sqlite_schema");
    const std::int64_t application = pragma_value(db_, "PRAGMA application_id");
    const std::int64_t version = pragma_value(db_, "PRAGMA user_version");
    if (application != kApplicationId && !(application == 0 && tables == 0)) {
      set_aside();
      return;
    }
    if (version > kSchemaVersion) {
      close();
      state_ = State::kUnusable;
      note({ProblemKind::kNewerFile, ""});
      return;
    }
    state_ = State::kOpen;
    if (version < kSchemaVersion) {
      // An empty or older file: brought up to date, in one transaction.
      if (!create()) return;
    }
  } catch (const SqlError& e) {
    if (is_unusable_file(e.code)) {
      set_aside();
      return;
    }
    close();
    if (is_busy(e.code)) {
      state_ = State::kBusyAtOpen;
      note_failure(e.code, e.what());
      return;
    }
    const int primary = e.code & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && open_read_only()) return;
    note_failure(e.code, e.what());
    state_ = State::kUnusable;
  }
}

// A WAL file in a folder that cannot be written is read without its shared-memory
// file; the notebook is then for reading only.
bool NotebookStore::open_read_only() {
  const int rc =
      sqlite3_open_v2(read_only_uri(utf8_name(*path_)).c_str(), &db_,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    close();
    return false;
  }
  configure(db_);
  try {
    if (pragma_value(db_, "PRAGMA application_id") != kApplicationId ||
        pragma_value(db_, "PRAGMA user_version") != kSchemaVersion) {
      close();
      return false;
    }
  } catch (const SqlError&) {
    close();
    return false;
  }
  state_ = State::kReadOnly;
  return true;
}

void NotebookStore::set_aside() {
  close();
  const std::filesystem::path broken = with_suffix(*path_, ".broken-" + file_stamp(now_()));
  std::filesystem::path target = broken;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
    target = with_suffix(broken, "-" + std::to_string(n));
  std::filesystem::rename(*path_, target, ec);
  if (ec) {
    state_ = State::kUnusable;
    note({ProblemKind::kOther, ec.message()});
    return;
  }
  // A journal left beside the file belongs to it, not to the new notebook.
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (std::filesystem::exists(with_suffix(*path_, journal), ignored))
      std::filesystem::rename(with_suffix(*path_, journal), with_suffix(target, journal), ignored);
  }
  state_ = State::kNotCreated;
  note({ProblemKind::kSetAside, utf8_name(target.filename())});
}

// Creates the file (and its folder) if need be, and brings the schema up to date.
bool NotebookStore::create() {
  try {
    if (!db_) {
      std::error_code ec;
      std::filesystem::create_directories(path_->parent_path(), ec);
      const std::string name = utf8_name(*path_);
      const int rc = sqlite3_open_v2(
          name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
          nullptr);
      if (rc != SQLITE_OK)
        throw SqlError(db_ ? sqlite3_extended_errcode(db_) : rc,
                       db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      configure(db_);
    }
    switch_to_wal(db_);
    exec(db_, "BEGIN IMMEDIATE");
    try {
      // Read again inside the transaction: another window may have created it meanwhile.
      const std::int64_t version = pragma_value(db_, "PRAGMA user_version");
      for (std::int64_t v = version; v < kSchemaVersion; ++v) exec(db_, kMigrations[v]);
      if (version < kSchemaVersion) {
        exec(db_, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        exec(db_, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
      }
      exec(db_, "COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    state_ = State::kOpen;
    return true;
  } catch (const SqlError& e) {
    note_failure(e.code, e.what());
    close();
    state_ = State::kNotCreated;  // tried again at the next change
    return false;
  }
}

bool NotebookStore::readable() {
  if (state_ == State::kBusyAtOpen) open_existing();
  return state_ == State::kOpen || state_ == State::kReadOnly;
}

bool NotebookStore::ensure_open_for_change() {
  if (state_ == State::kBusyAtOpen) open_existing();
  if (state_ == State::kOpen) return true;
  if (state_ == State::kNotCreated) return create();
  if (state_ == State::kReadOnly) note({ProblemKind::kReadOnly, "read-only folder"});
  return false;
}

bool NotebookStore::change(const std::function<void()>& body) {
  if (!ensure_open_for_change()) return false;
  try {
    exec(db_, "BEGIN IMMEDIATE");
    try {
      body();
      exec(db_, "COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    return true;
  } catch (const SqlError& e) {
    failed(e);
    return false;
  }
}

// A damaged file shows only when the damaged page is read: then it is set aside as
// at start, and the learner told once.
void NotebookStore::failed(const SqlError& e) {
  if (is_unusable_file(e.code) && state_ == State::kOpen) {
    set_aside();
  } else {
    note_failure(e.code, e.what());
  }
}

void NotebookStore::note_failure(int code, const std::string& message) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      note({ProblemKind::kBusy, message});
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      note({ProblemKind::kReadOnly, message});
      break;
    case SQLITE_FULL:
      note({ProblemKind::kDiskFull, message});
      break;
    default:
      if (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC) {
        // ENOSPC arrives as a write error on some systems.
        note({ProblemKind::kDiskFull, message});
      } else {
        note({ProblemKind::kOther, message});
      }
  }
}

void NotebookStore::note(Problem problem) {
  if (problem.kind == ProblemKind::kBusy) {
    // Passing: a later change may work, and each refused one is a save not made.
    for (const Problem& p : pending_)
      if (p.kind == ProblemKind::kBusy) return;
    pending_.push_back(std::move(problem));
    return;
  }
  for (ProblemKind k : told_)
    if (k == problem.kind) return;
  told_.push_back(problem.kind);
  pending_.push_back(std::move(problem));
}

std::optional<Problem> NotebookStore::take_problem() {
  if (pending_.empty()) return std::nullopt;
  Problem p = std::move(pending_.front());
  pending_.erase(pending_.begin());
  return p;
}

std::optional<std::int64_t> NotebookStore::save(const SavedEntry& entry) {
  std::int64_t id = 0;
  const bool ok = change([&] {
    Statement upsert(
        db_,
        "INSERT INTO saved(word, base_form, gender, form, meaning, saved_at, entry_id) "
        "VALUES(?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT(word, base_form, entry_id) DO UPDATE SET gender = excluded.gender,"
        " form = excluded.form, meaning = excluded.meaning,"
        " saved_at = excluded.saved_at RETURNING id");
    upsert.bind(1, entry.word).bind(2, entry.base_form).bind(3, entry.gender).bind(4, entry.form);
    upsert.bind(5, entry.meaning).bind(6, now_()).bind(7, entry.entry_id);
    if (!upsert.step()) throw SqlError(SQLITE_ERROR, "no id");
    id = upsert.integer(0);
    upsert.run();
    write_cells(db_, id, entry.rows);
  });
  if (!ok) return std::nullopt;
  return id;
}

bool NotebookStore::restore(const std::vector<SavedEntry>& entries) {
  if (entries.empty()) return true;
  return change([&] {
    for (const SavedEntry& entry : entries) {
      // Saved again since it was removed: the newer entry stays.
      Statement same(db_, "SELECT 1 FROM saved WHERE word = ? AND base_form = ? AND entry_id = ?");
      if (same.bind(1, entry.word).bind(2, entry.base_form).bind(3, entry.entry_id).step())
        continue;
      // Under its old id where no entry took that since, so that it is the same entry.
      Statement taken(db_, "SELECT 1 FROM saved WHERE id = ?");
      const bool id_free = entry.id > 0 && !taken.bind(1, entry.id).step();
      Statement insert(db_, id_free
                                ? "INSERT INTO saved(word, base_form, gender, form, meaning, "
                                  "saved_at, entry_id, id) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"
                                  " RETURNING id"
                                : "INSERT INTO saved(word, base_form, gender, form, meaning, "
                                  "saved_at, entry_id) VALUES(?, ?, ?, ?, ?, ?, ?) RETURNING id");
      insert.bind(1, entry.word).bind(2, entry.base_form).bind(3, entry.gender);
      insert.bind(4, entry.form).bind(5, entry.meaning).bind(6, entry.saved_at);
      insert.bind(7, entry.entry_id);
      if (id_free) insert.bind(8, entry.id);
      if (!insert.step()) throw SqlError(SQLITE_ERROR, "no id");
      const std::int64_t id = insert.integer(0);
      insert.run();
      write_cells(db_, id, entry.rows);
    }
  });
}

std::optional<SavedLine> NotebookStore::find_line(const std::string& word,
                                                  const std::string& base_form,
                                                  const std::string& entry_id) {
  if (!readable()) return std::nullopt;
  try {
    Statement s(db_,
                "SELECT id, word, base_form, meaning, saved_at, entry_id FROM saved"
                " WHERE word = ? AND base_form = ? AND entry_id = ?");
    s.bind(1, word).bind(2, base_form).bind(3, entry_id);
    if (!s.step()) return std::nullopt;
    return SavedLine{s.integer(0), s.text(1), s.text(2), s.text(3), s.integer(4), s.text(5)};
  } catch (const SqlError& e) {
    failed(e);
    return std::nullopt;
  }
}

bool NotebookStore::remove(std::int64_t id) {
  return change([&] {
    Statement(db_, "DELETE FROM saved_cells WHERE entry = ?").bind(1, id).run();
    Statement(db_, "DELETE FROM saved WHERE id = ?").bind(1, id).run();
  });
}

std::vector<SavedLine> NotebookStore::saved_lines() {
  std::vector<SavedLine> lines;
  if (!readable()) return lines;
  try {
    Statement s(db_,
                "SELECT s.id, s.word, s.base_form, s.meaning, s.saved_at, s.entry_id,"
                " coalesce(c.count, 0) FROM saved AS s LEFT JOIN lookup_counts AS c"
                " ON c.entry = (CASE WHEN s.base_form = '' THEN s.word ELSE s.base_form END)"
                " AND c.entry_id = s.entry_id ORDER BY s.saved_at DESC, s.id DESC");
    while (s.step())
      lines.push_back(
          {s.integer(0), s.text(1), s.text(2), s.text(3), s.integer(4), s.text(5), s.integer(6)});
  } catch (const SqlError& e) {
    failed(e);
    lines.clear();
  }
  return lines;
}

std::optional<SavedEntry> NotebookStore::saved(std::int64_t id) {
  if (!readable()) return std::nullopt;
  try {
    return read_entry(db_, (std::string(kEntryColumns) + "WHERE id = ?").c_str(), "", id);
  } catch (const SqlError& e) {
    failed(e);
    return std::nullopt;
  }
}

std::optional<SavedEntry> NotebookStore::find_saved(const std::string& word) {
  if (!readable() || word.empty()) return std::nullopt;
  try {
    return read_entry(db_,
                      (std::string(kEntryColumns) + "WHERE word = ? OR replace(base_form, '-', '') "
                                                    "= ? ORDER BY saved_at DESC, id DESC LIMIT 1")
                          .c_str(),
                      word, 0);
  } catch (const SqlError& e) {
    failed(e);
    return std::nullopt;
  }
}

std::optional<NotebookStore::Counted> NotebookStore::record_lookup(const std::string& word,
                                                                   const std::string& base_form,
                                                                   const std::string& entry_id) {
  if (!keeps_history()) return std::nullopt;
  Counted counted;
  const bool ok = change([&] {
    const Seconds now = now_();
    // The same word of the same entry again straight after itself is one entry, dated
    // anew, and one lookup.
    Statement last(db_,
                   "SELECT id, word, base_form, entry_id FROM history ORDER BY id DESC LIMIT 1");
    counted.new_lookup = !(last.step() && last.text(1) == word && last.text(2) == base_form &&
                           last.text(3) == entry_id);
    if (!counted.new_lookup) {
      Statement(db_, "UPDATE history SET looked_up_at = ? WHERE id = ?")
          .bind(1, now)
          .bind(2, last.integer(0))
          .run();
    } else {
      Statement(db_,
                "INSERT INTO history(word, base_form, entry_id, looked_up_at) VALUES(?, ?, ?, ?)")
          .bind(1, word)
          .bind(2, base_form)
          .bind(3, entry_id)
          .bind(4, now)
          .run();
      Statement(db_,
                "DELETE FROM history WHERE id <= (SELECT id FROM history ORDER BY id DESC LIMIT 1 "
                "OFFSET ?)")
          .bind(1, static_cast<std::int64_t>(kMaxHistory))
          .run();
    }
    // Counted apart from the history, which drops its oldest words at its cap. The
    // sequence orders the entries by their last lookup, several in one second too.
    Statement count(db_,
                    "INSERT INTO lookup_counts(entry, entry_id, word, base_form, count, last_at,"
                    " sequence) VALUES(?, ?, ?, ?, 1, ?,"
                    " (SELECT coalesce(max(sequence), 0) + 1 FROM lookup_counts))"
                    " ON CONFLICT(entry, entry_id) DO UPDATE SET count = count + ?,"
                    " word = excluded.word, base_form = excluded.base_form,"
                    " last_at = excluded.last_at, sequence = excluded.sequence RETURNING count");
    count.bind(1, count_key(word, base_form)).bind(2, entry_id).bind(3, word).bind(4, base_form);
    count.bind(5, now).bind(6, std::int64_t{counted.new_lookup ? 1 : 0});
    if (!count.step()) throw SqlError(SQLITE_ERROR, "no count");
    counted.count = count.integer(0);
    count.run();
  });
  if (!ok) return std::nullopt;
  return counted;
}

std::vector<HistoryEntry> NotebookStore::history() {
  std::vector<HistoryEntry> entries;
  if (!readable()) return entries;
  try {
    Statement s(db_, "SELECT word, base_form, looked_up_at, entry_id FROM history ORDER BY id");
    while (s.step()) entries.push_back({s.text(0), s.text(1), s.integer(2), s.text(3)});
  } catch (const SqlError& e) {
    failed(e);
    entries.clear();
  }
  return entries;
}

std::vector<LookupCount> NotebookStore::lookup_counts(size_t limit) {
  std::vector<LookupCount> counts;
  if (!readable()) return counts;
  try {
    Statement s(db_,
                "SELECT word, base_form, entry_id, count, last_at, sequence FROM lookup_counts"
                " ORDER BY sequence DESC LIMIT ?");
    s.bind(1, static_cast<std::int64_t>(std::min<size_t>(limit, INT64_MAX)));
    while (s.step())
      counts.push_back({s.text(0), s.text(1), s.text(2), s.integer(3), s.integer(4), s.integer(5)});
  } catch (const SqlError& e) {
    failed(e);
    counts.clear();
  }
  return counts;
}

bool NotebookStore::is_saved(const std::string& word, const std::string& base_form,
                             const std::string& entry_id) {
  if (!readable()) return false;
  try {
    Statement s(db_,
                "SELECT 1 FROM saved WHERE base_form = ?2 AND entry_id = ?3"
                " AND (?2 != '' OR word = ?1) LIMIT 1");
    s.bind(1, word).bind(2, base_form).bind(3, entry_id);
    return s.step();
  } catch (const SqlError& e) {
    failed(e);
    return false;
  }
}

bool NotebookStore::clear_history() {
  if (state_ == State::kNotCreated) return true;  // nothing to clear
  return change([&] {
    exec(db_, "DELETE FROM history");
    exec(db_, "DELETE FROM lookup_counts");
  });
}

bool NotebookStore::restore_history(const std::vector<HistoryEntry>& earlier,
                                    const std::vector<LookupCount>& counts) {
  if (earlier.empty() && counts.empty()) return true;
  return change([&] {
    // The history is ordered by id: the earlier entries go first again, those recorded
    // since after them, and the oldest go past the limit as with any lookup.
    std::vector<HistoryEntry> since;
    {
      Statement s(db_, "SELECT word, base_form, looked_up_at, entry_id FROM history ORDER BY id");
      while (s.step()) since.push_back({s.text(0), s.text(1), s.integer(2), s.text(3)});
    }
    exec(db_, "DELETE FROM history");
    std::vector<const HistoryEntry*> all;
    for (const HistoryEntry& h : earlier) all.push_back(&h);
    for (const HistoryEntry& h : since) all.push_back(&h);
    const size_t skip = all.size() > kMaxHistory ? all.size() - kMaxHistory : 0;
    Statement insert(
        db_, "INSERT INTO history(word, base_form, looked_up_at, entry_id) VALUES(?, ?, ?, ?)");
    for (size_t i = skip; i < all.size(); ++i) {
      insert.reset();
      insert.bind(1, all[i]->word).bind(2, all[i]->base_form).bind(3, all[i]->looked_up_at);
      insert.bind(4, all[i]->entry_id).run();
    }
    // Lookups counted since the clearing are added to the earlier ones and keep their
    // word, date and place; the earlier ones go back below them, in their old order.
    std::int64_t last = 0;
    for (const LookupCount& c : counts) last = std::max(last, c.sequence);
    Statement merge(db_,
                    "INSERT INTO lookup_counts(entry, entry_id, word, base_form, count, last_at,"
                    " sequence) VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(entry, entry_id)"
                    " DO UPDATE SET count = count + excluded.count");
    for (const LookupCount& c : counts) {
      merge.reset();
      merge.bind(1, count_key(c.word, c.base_form)).bind(2, c.entry_id).bind(3, c.word);
      merge.bind(4, c.base_form).bind(5, c.count).bind(6, c.last_looked_up_at);
      merge.bind(7, c.sequence - last).run();
    }
  });
}

bool NotebookStore::keeps_history() {
  if (!readable()) return state_ == State::kNotCreated;
  try {
    Statement s(db_, "SELECT value FROM settings WHERE name = 'keep_history'");
    return !s.step() || s.text(0) != "0";
  } catch (const SqlError& e) {
    failed(e);
    return true;
  }
}

bool NotebookStore::set_keeps_history(bool keep) {
  return change([&] {
    Statement(db_,
              "INSERT INTO settings(name, value) VALUES('keep_history', ?)"
              " ON CONFLICT(name) DO UPDATE SET value = excluded.value")
        .bind(1, std::string(keep ? "1" : "0"))
        .run();
  });
}

std::string NotebookStore::anki_deck() {
  if (!readable()) return {};
  try {
    Statement s(db_, "SELECT value FROM settings WHERE name = 'anki_deck'");
    return s.step() ? s.text(0) : std::string();
  } catch (const SqlError& e) {
    failed(e);
    return {};
  }
}

bool NotebookStore::set_anki_deck(const std::string& deck) {
  return change([&] {
    Statement(db_,
              "INSERT INTO settings(name, value) VALUES('anki_deck', ?)"
              " ON CONFLICT(name) DO UPDATE SET value = excluded.value")
        .bind(1, deck)
        .run();
  });
}

}  // namespace notebook
