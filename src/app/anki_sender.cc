#include "app/anki_sender.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "anki/local_post.h"
#include "app/form_line.h"

namespace app {
namespace {

constexpr int kPollMs = 50;

}  // namespace

// What the thread and the event loop share.
struct AnkiSender::Shared {
  std::mutex mutex;
  std::optional<anki::AnkiOutcome> outcome;  // set by the thread when it ends
  std::atomic<bool> running{false};
  std::atomic<bool> alive{true};  // the sender still exists (its timers may run)
};

AnkiSender::AnkiSender(tk::Interp& tk, Report report, std::string url)
    : tk_(tk),
      report_(std::move(report)),
      url_(std::move(url)),
      shared_(std::make_shared<Shared>()) {}

// A conversation still running is left to end on its own (within its time limits):
// it holds its own copies, and closing the window never waits for Anki.
AnkiSender::~AnkiSender() {
  shared_->alive = false;
  if (worker_.joinable()) worker_.detach();
}

bool AnkiSender::busy() const { return shared_->running; }

void AnkiSender::send(notebook::SavedEntry entry, std::string deck) {
  if (shared_->running) {
    report_("Ankiへの追加を待っています…");
    return;
  }
  if (worker_.joinable()) worker_.join();  // the last one has ended
  shared_->running = true;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->outcome.reset();
  }
  report_("Ankiに追加しています…");
  worker_ =
      std::thread([shared = shared_, url = url_, entry = std::move(entry), deck = std::move(deck)] {
        anki::AnkiOutcome outcome;
        try {
          outcome = anki::add_to_anki(
              entry, deck,
              [&url](const std::string& body) {
                return anki::post_local_json(url, body, anki::kAnkiConnectTimeoutMs);
              },
              gender_name);
        } catch (const std::exception&) {
          outcome = {false, "Ankiに追加できませんでした。"};
        }
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->outcome = std::move(outcome);
      });
  poll();
}

void AnkiSender::poll() {
  std::optional<anki::AnkiOutcome> outcome;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    outcome = std::exchange(shared_->outcome, std::nullopt);
  }
  if (outcome) {
    shared_->running = false;
    report_(outcome->message);
    return;
  }
  std::weak_ptr<Shared> weak = shared_;
  tk_.after(kPollMs, [this, weak] {
    const auto shared = weak.lock();
    if (shared && shared->alive) poll();
  });
}

}  // namespace app
