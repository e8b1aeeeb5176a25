// "Anki用に書き出し" off the window's event loop. The saved entries a filter lets
// through are read from the notebook file by a connection of the export's own
// (notebook/notebook_store.h: one store per thread) and written as the Anki file
// (anki/anki_file.h) a note at a time through a files::FileReplacement, on a thread
// of its own. The window polls the progress and the outcome with a timer and keeps
// answering meanwhile, however many words there are.
//
// The file is replaced whole or not at all: a failure (a full disk, a folder that
// cannot be written, a notebook that cannot be read to its end) or a cancel leaves
// the earlier file as it was and no temporary file beside it. One export runs at a
// time.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "notebook/saved_entry.h"
#include "tk/interp.h"

namespace app {

struct AnkiExportJob {
  std::optional<std::filesystem::path> notebook;          // the notebook file; nothing: none
  std::function<bool(const notebook::SavedLine&)> keeps;  // the entries that go (all if empty)
  std::filesystem::path file;                             // the file to write
  std::string deck;
};

struct AnkiExportOutcome {
  enum class Kind {
    kWritten,
    kCancelled,
    kNotebookUnreadable,  // an entry could not be read: nothing written
    kFileFailed,          // `error` says why
  };
  Kind kind = Kind::kWritten;
  std::size_t words = 0;  // entries written (kWritten)
  std::error_code error{};
};

// What the export's thread and the window share: the cancel, and how far it got.
struct AnkiExportProgress {
  std::atomic<bool> cancel{false};
  std::atomic<std::size_t> done{0};   // entries written so far
  std::atomic<std::size_t> total{0};  // entries to write, once known
};

// The export itself, on the calling thread; checks `progress.cancel` after each entry.
AnkiExportOutcome write_anki_export(const AnkiExportJob& job, AnkiExportProgress& progress);

class AnkiExport {
 public:
  using Progressed = std::function<void(std::size_t done, std::size_t total)>;
  using Finished = std::function<void(const AnkiExportOutcome&)>;

  explicit AnkiExport(tk::Interp& tk);
  // Cancels a running export and waits for its thread (which then only removes its
  // temporary file).
  ~AnkiExport();
  AnkiExport(const AnkiExport&) = delete;
  AnkiExport& operator=(const AnkiExport&) = delete;

  // Starts `job` (false, and nothing done, while another runs). On the event loop:
  // `progressed` every poll while it runs, `finished` once at its end.
  bool start(AnkiExportJob job, Progressed progressed, Finished finished);
  void cancel();
  bool running() const { return running_; }

 private:
  struct Shared;
  void poll();

  tk::Interp& tk_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  bool running_ = false;
  Progressed progressed_;
  Finished finished_;
};

}  // namespace app
