// The voice of a build that links espeak-ng: the oracle on its Czech voice, and a
// speaker of speech/speaker.h.
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "app/pronunciation_line.h"
#include "app/speech_failure_text.h"
#include "app/word_voice.h"
#include "files/companion_files.h"
#include "speech/czech_phonology.h"
#include "speech/espeak_engine.h"
#include "speech/espeak_input.h"
#include "speech/espeak_palatal_oracle.h"
#include "speech/espeak_phonemes.h"
#include "speech/speaker.h"
#include "speech/synthesizer.h"
#include "speech/wav.h"
#include "speech/wav_synthesis.h"

namespace app {

namespace {

// One engine for the process, so one set of settings for all that may start it: the
// data the program carries, if it carries any.
speech::EngineSettings engine_settings() {
  speech::EngineSettings settings;
  if (const auto folder = files::espeak_data_folder()) {
    // espeak-ng opens its files by narrow names, read as UTF-8 (on Windows the
    // manifest makes UTF-8 the process's code page).
    const std::u8string utf8 = folder->u8string();
    settings.data_path.assign(utf8.begin(), utf8.end());
  }
  return settings;
}

}  // namespace

const speech::PalatalOracle* palatal_oracle() {
  static const speech::EspeakPalatalOracle oracle(engine_settings());
  return &oracle;
}

std::string card_pronunciation(std::string_view form) { return forms_ipa(form, palatal_oracle()); }

namespace {

// What a card's sound says: the form's phonemes in espeak-ng's notation, or "" when
// the engine would refuse them (no Czech letter, too long a cell).
std::string card_phonemes(std::string_view form) {
  std::string said = speech::espeak_input(speech::phonemes(form, palatal_oracle()));
  if (speech::check_phonemes(said)) said.clear();
  return said;
}

}  // namespace

std::string card_sound_file(std::string_view form) {
  const std::string said = card_phonemes(form);
  return said.empty() ? std::string() : speech::sound_file_name(said);
}

std::optional<std::string> card_sound_wav(std::string_view form) {
  const std::string said = card_phonemes(form);
  if (said.empty()) return std::nullopt;
  speech::Synthesizer synthesizer({.engine = engine_settings()});
  speech::WavBytes wav = speech::wav_bytes(said, synthesizer);
  if (!wav.ok()) return std::nullopt;
  return std::move(wav.bytes);
}

struct WordVoice::Impl {
  Impl(tk::Interp& t, Report r) : tk(t), report(std::move(r)) {}

  void poll() {
    if (!speaker) {
      polling = false;
      return;
    }
    const speech::Speaker::Progress progress = speaker->poll();
    if (progress.failure) report(speech_failure_text(*progress.failure));
    polling = progress.busy;
    if (!polling) return;
    tk.after(kSpeechPollMs, [weak = std::weak_ptr<Impl*>(self)] {
      if (const std::shared_ptr<Impl*> alive = weak.lock()) (*alive)->poll();
    });
  }

  tk::Interp& tk;
  Report report;
  Observer observer;
  bool polling = false;  // a poll is due on the event loop
  std::unique_ptr<speech::Speaker> speaker;
  std::jthread warm_up;
  // The timers hold it weakly: one due after the voice has gone does nothing.
  std::shared_ptr<Impl*> self = std::make_shared<Impl*>(this);
};

WordVoice::WordVoice(tk::Interp& tk, Report report)
    : impl_(std::make_unique<Impl>(tk, std::move(report))) {}

// The speaker goes first: it stops its word and joins its worker; then the warm-up,
// which holds the engine for a few milliseconds at most.
WordVoice::~WordVoice() {
  impl_->self.reset();
  impl_->speaker.reset();
}

bool WordVoice::can_speak() { return true; }

void WordVoice::warm_up() {
  if (impl_->warm_up.joinable()) return;
  try {
    impl_->warm_up = std::jthread([] { const speech::EspeakLock engine(engine_settings()); });
  } catch (const std::system_error&) {
    // Deliberately ignored: without the thread the engine starts at its first use.
  }
}

void WordVoice::speak(std::string_view word) {
  if (!impl_->speaker) {
    speech::SpeakerEvents events;
    if (impl_->observer) events.synthesizing = impl_->observer;
    speech::SpeakerOptions options;
    options.synthesis.engine = engine_settings();
    impl_->speaker = std::make_unique<speech::Speaker>(std::move(options), std::move(events));
  }
  impl_->speaker->speak(speech::espeak_input(speech::phonemes(word, palatal_oracle())));
  if (!impl_->polling) impl_->poll();
}

bool WordVoice::busy() const { return impl_->speaker && impl_->speaker->busy(); }

void WordVoice::observe(Observer observer) {
  impl_->observer = std::move(observer);
  impl_->speaker.reset();  // the next word's speaker tells it
}

}  // namespace app
