#include "speech/synthesizer.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "speech/espeak_input.h"

namespace speech {
namespace {

// Where the synthesis callback puts the samples of one synthesis.
struct Collector {
  std::vector<std::int16_t>* samples;
  std::size_t max_samples;
  std::stop_token stop;
};

// espeak-ng's synthesis callback (one for the process, set before each synthesis and
// left in place; the synthesis it serves is told by the user data of its events).
// Returning 1 ends the synthesis.
int collect_samples(short* wave, int count, espeak_EVENT* events) {
  if (events == nullptr || events->user_data == nullptr) return 0;
  auto& collector = *static_cast<Collector*>(events->user_data);
  if (collector.stop.stop_requested()) return 1;
  if (wave != nullptr && count > 0) {
    const std::size_t room = collector.max_samples - collector.samples->size();
    const std::size_t taken = std::min(room, static_cast<std::size_t>(count));
    collector.samples->insert(collector.samples->end(), wave, wave + taken);
    if (taken < static_cast<std::size_t>(count)) return 1;
  }
  return 0;
}

}  // namespace

Synthesizer::Synthesizer(SynthesizerOptions options) : options_(std::move(options)) {}

std::optional<SpeechFailure> Synthesizer::prepare() {
  EspeakLock engine(options_.engine);
  return engine.failure();
}

Synthesis Synthesizer::synthesize_phonemes(std::string_view phonemes, std::stop_token stop) {
  if (auto refused = check_phonemes(phonemes)) return {{}, std::move(refused)};
  return synthesize(phoneme_input(phonemes), espeakCHARS_UTF8 | espeakPHONEMES, std::move(stop));
}

Synthesis Synthesizer::synthesize_letters(std::string_view word, std::stop_token stop) {
  const std::string letters = czech_letters(word);
  if (letters.empty()) {
    return {{}, SpeechFailure{SpeechFailureKind::kNothingToSpeak, "no Czech letters"}};
  }
  // Text without the phoneme flag: "[[" would be read as letters anyway, and there
  // are no brackets left.
  return synthesize(letters, espeakCHARS_UTF8, std::move(stop));
}

Synthesis Synthesizer::synthesize(const std::string& input, unsigned int flags,
                                  std::stop_token stop) {
  Synthesis result;
  EspeakLock engine(options_.engine);
  if (engine.failure()) {
    result.failure = engine.failure();
    return result;
  }
  result.sound.sample_rate = engine.sample_rate();
  Collector collector{&result.sound.samples,
                      static_cast<std::size_t>(engine.sample_rate()) *
                          static_cast<std::size_t>(options_.max_duration.count()),
                      std::move(stop)};
  espeak_SetSynthCallback(collect_samples);
  const espeak_ng_STATUS status = espeak_ng_Synthesize(
      input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, &collector);
  if (collector.stop.stop_requested()) return result;
  if (status != ENS_OK && status != ENS_SPEECH_STOPPED) {
    char buffer[256] = "";
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    result.failure = SpeechFailure{SpeechFailureKind::kSynthesis, buffer};
  } else if (result.sound.samples.empty()) {
    result.failure = SpeechFailure{SpeechFailureKind::kSynthesis, "no samples"};
  }
  return result;
}

}  // namespace speech
