// The voice of a build without espeak-ng: the rules alone for the IPA, and nothing
// said.
#include "app/pronunciation_line.h"
#include "app/speech_failure_text.h"
#include "app/word_voice.h"

namespace app {

const speech::PalatalOracle* palatal_oracle() { return nullptr; }

std::string card_pronunciation(std::string_view form) { return forms_ipa(form, nullptr); }

std::string card_sound_file(std::string_view) { return {}; }

std::optional<std::string> card_sound_wav(std::string_view) { return std::nullopt; }

struct WordVoice::Impl {
  Report report;
};

WordVoice::WordVoice(tk::Interp&, Report report)
    : impl_(std::make_unique<Impl>(Impl{std::move(report)})) {}

WordVoice::~WordVoice() = default;

bool WordVoice::can_speak() { return false; }

void WordVoice::warm_up() {}

void WordVoice::speak(std::string_view) { impl_->report(kNoSpeechText); }

bool WordVoice::busy() const { return false; }

void WordVoice::observe(Observer) {}

}  // namespace app
