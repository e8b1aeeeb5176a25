#include "speech/speaker.h"

#include <system_error>
#include <utility>

#include "speech/espeak_input.h"

namespace speech {

Speaker::Speaker(SpeakerOptions options, SpeakerEvents events)
    : events_(std::move(events)),
      synthesizer_(std::move(options.synthesis)),
      playback_(std::move(options.playback)) {}

Speaker::~Speaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    current_.request_stop();
    pending_.reset();
  }
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
}

void Speaker::speak(std::string phonemes) { enqueue(Input::kPhonemes, std::move(phonemes)); }

void Speaker::speak_letters(std::string word) { enqueue(Input::kLetters, std::move(word)); }

void Speaker::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  current_.request_stop();
  pending_.reset();
}

bool Speaker::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

Speaker::Progress Speaker::poll() {
  std::lock_guard<std::mutex> lock(mutex_);
  return {busy_, std::exchange(failure_, std::nullopt)};
}

void Speaker::enqueue(Input input, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_.request_stop();
  current_ = std::stop_source();
  pending_ = Request{input, std::move(text), current_.get_token()};
  failure_.reset();
  busy_ = true;
  if (!worker_.joinable()) {
    try {
      worker_ = std::jthread([this](std::stop_token quit) { run(std::move(quit)); });
    } catch (const std::system_error& error) {
      pending_.reset();
      busy_ = false;
      failure_ = SpeechFailure{SpeechFailureKind::kEngine, error.what()};
      return;
    }
  }
  wake_.notify_one();
}

void Speaker::run(std::stop_token quit) {
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!wake_.wait(lock, quit, [this] { return pending_.has_value(); })) return;
      request = std::move(*pending_);
      pending_.reset();
    }
    say(request);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_) busy_ = false;
  }
}

// The input is checked before anything starts, and the sound server is reached
// before the engine: a session without sound loads no engine.
void Speaker::say(const Request& request) {
  if (request.input == Input::kPhonemes) {
    if (auto refused = check_phonemes(request.text)) return report(request, *refused);
  } else if (czech_letters(request.text).empty()) {
    return report(request, {SpeechFailureKind::kNothingToSpeak, "no Czech letters"});
  }
  if (auto failure = playback_.connect(request.stop)) return report(request, *failure);
  if (request.stop.stop_requested()) return;
  if (events_.synthesizing) {
    events_.synthesizing(request.input == Input::kPhonemes ? request.text
                                                           : czech_letters(request.text));
  }
  const Synthesis synthesis = request.input == Input::kPhonemes
                                  ? synthesizer_.synthesize_phonemes(request.text, request.stop)
                                  : synthesizer_.synthesize_letters(request.text, request.stop);
  if (!synthesis.ok()) return report(request, *synthesis.failure);
  if (request.stop.stop_requested()) return;
  if (auto failure = playback_.play(synthesis.sound, request.stop, events_.started)) {
    report(request, *failure);
  }
}

void Speaker::report(const Request& request, const SpeechFailure& failure) {
  {
    // Under the lock that a new speak stops the old word with: a replaced or stopped
    // word's failure never overwrites what the newer one reports.
    std::lock_guard<std::mutex> lock(mutex_);
    if (request.stop.stop_requested()) return;
    failure_ = failure;
  }
  if (events_.failed) events_.failed(failure);
}

}  // namespace speech
