#include "app/anki_export.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "anki/anki_file.h"
#include "app/form_line.h"
#include "app/word_voice.h"
#include "files/replace_file.h"
#include "notebook/notebook_store.h"

namespace app {
namespace {

constexpr int kPollMs = 50;
// Notes are handed to the file in pieces of about this size: few system calls, and
// the text never held whole (100,000 words make some 80 MB).
constexpr std::size_t kWriteChunk = 256 * 1024;

}  // namespace

AnkiExportOutcome write_anki_export(const AnkiExportJob& job, AnkiExportProgress& progress) {
  using Kind = AnkiExportOutcome::Kind;
  notebook::NotebookStore store(job.notebook);
  std::vector<std::int64_t> ids;
  for (const notebook::SavedLine& line : store.saved_lines())
    if (!job.keeps || job.keeps(line)) ids.push_back(line.id);
  if (store.take_problem()) return {.kind = Kind::kNotebookUnreadable};
  progress.total = ids.size();

  files::FileReplacement file(job.file);
  anki::AnkiTextWriter writer(job.deck,
                              {.gender_name = gender_name, .pronunciation_of = card_pronunciation});
  std::string pending = writer.header();
  std::size_t words = 0;
  for (const std::int64_t id : ids) {
    if (progress.cancel) return {.kind = Kind::kCancelled};
    if (file.error()) break;
    if (const std::optional<notebook::SavedEntry> entry = store.saved(id)) {
      pending += writer.notes(*entry);
      ++words;
    } else if (store.take_problem()) {
      return {.kind = Kind::kNotebookUnreadable};
    }  // else deleted in the window meanwhile: not the learner's any more
    if (pending.size() >= kWriteChunk) {
      file.write(pending);
      pending.clear();
    }
    progress.done = words;
  }
  if (progress.cancel) return {.kind = Kind::kCancelled};
  if (file.write(pending) && file.commit()) return {.kind = Kind::kWritten, .words = words};
  return {.kind = Kind::kFileFailed, .error = file.error()};
}

// What the thread and the event loop share.
struct AnkiExport::Shared {
  AnkiExportProgress progress;
  std::mutex mutex;
  std::optional<AnkiExportOutcome> outcome;  // set by the thread as it ends
};

AnkiExport::AnkiExport(tk::Interp& tk) : tk_(tk) {}

AnkiExport::~AnkiExport() {
  if (shared_) shared_->progress.cancel = true;
  if (worker_.joinable()) worker_.join();
}

bool AnkiExport::start(AnkiExportJob job, Progressed progressed, Finished finished) {
  if (running_) return false;
  if (worker_.joinable()) worker_.join();  // the last one has ended
  shared_ = std::make_shared<Shared>();
  running_ = true;
  progressed_ = std::move(progressed);
  finished_ = std::move(finished);
  worker_ = std::thread([shared = shared_, job = std::move(job)] {
    AnkiExportOutcome outcome;
    try {
      outcome = write_anki_export(job, shared->progress);
    } catch (const std::bad_alloc&) {
      outcome = {.kind = AnkiExportOutcome::Kind::kFileFailed,
                 .error = std::make_error_code(std::errc::not_enough_memory)};
    } catch (const std::exception&) {
      outcome = {.kind = AnkiExportOutcome::Kind::kFileFailed,
                 .error = std::make_error_code(std::errc::io_error)};
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->outcome = outcome;
  });
  tk_.after(kPollMs, [this, weak = std::weak_ptr<Shared>(shared_)] {
    if (weak.lock()) poll();
  });
  return true;
}

void AnkiExport::cancel() {
  if (running_) shared_->progress.cancel = true;
}

void AnkiExport::poll() {
  std::optional<AnkiExportOutcome> outcome;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    outcome = shared_->outcome;
  }
  if (outcome) {
    worker_.join();
    running_ = false;
    if (finished_) finished_(*outcome);
    return;
  }
  if (progressed_) progressed_(shared_->progress.done, shared_->progress.total);
  tk_.after(kPollMs, [this, weak = std::weak_ptr<Shared>(shared_)] {
    if (weak.lock()) poll();
  });
}

}  // namespace app
