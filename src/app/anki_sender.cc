#include "app/anki_sender.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "anki/local_post.h"
#include "app/anki_texts.h"
#include "app/form_line.h"

namespace app {
namespace {

constexpr int kPollMs = 50;

}  // namespace

// What the thread and the event loop share.
struct AnkiSender::Shared {
  std::mutex mutex;
  std::optional<std::string> outcome;  // the outcome's sentence, set by the thread when it ends
  std::atomic<bool> running{false};
  std::atomic<bool> alive{true};  // the sender still exists (its timers may run)
};

AnkiSender::AnkiSender(tk::Interp& tk, Report report, anki::AnkiSettings settings)
    : tk_(tk),
      report_(std::move(report)),
      settings_(std::move(settings)),
      shared_(std::make_shared<Shared>()) {}

// A conversation still running is left to end on its own (within its time limits):
// it holds its own copies, and closing the window never waits for Anki.
AnkiSender::~AnkiSender() {
  shared_->alive = false;
  if (worker_.joinable()) worker_.detach();
}

bool AnkiSender::busy() const { return shared_->running; }

void AnkiSender::set_speech(table::PronunciationOf pronunciation_of,
                            table::SoundFileOf sound_file_of, anki::SoundWav sound_wav) {
  pronunciation_of_ = std::move(pronunciation_of);
  sound_file_of_ = std::move(sound_file_of);
  sound_wav_ = std::move(sound_wav);
}

void AnkiSender::send(std::vector<notebook::SavedEntry> entries, std::string deck) {
  if (shared_->running) {
    report_(kAnkiStillSending);
    return;
  }
  if (worker_.joinable()) worker_.join();  // the last one has ended
  shared_->running = true;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->outcome.reset();
  }
  report_(kAnkiSending);
  anki::NoteSources sources;
  sources.cards.gender_name = gender_name;
  sources.cards.pronunciation_of = pronunciation_of_;
  sources.cards.sound_file_of = sound_file_of_;
  sources.sound_wav = sound_wav_;
  anki::AnkiSettings settings = settings_;
  if (!deck.empty()) settings.deck = std::move(deck);
  worker_ = std::thread([shared = shared_, settings = std::move(settings),
                         entries = std::move(entries), sources = std::move(sources)] {
    std::string text;
    try {
      const anki::Post post = [&settings](const std::string& body, long timeout_ms) {
        return anki::post_local_json(settings.url, body, timeout_ms);
      };
      text = anki_outcome_text(anki::add_to_anki(entries, settings, post, sources));
    } catch (const std::exception&) {
      text = kAnkiFailed;
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->outcome = std::move(text);
  });
  poll();
}

void AnkiSender::poll() {
  std::optional<std::string> outcome;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    outcome = std::exchange(shared_->outcome, std::nullopt);
  }
  if (outcome) {
    shared_->running = false;
    report_(*outcome);
    return;
  }
  std::weak_ptr<Shared> weak = shared_;
  tk_.after(kPollMs, [this, weak] {
    const auto shared = weak.lock();
    if (shared && shared->alive) poll();
  });
}

}  // namespace app
