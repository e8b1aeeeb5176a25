// Speech synthesis into memory with the process's espeak-ng (espeak_engine.h), in
// the Czech voice: the sound of a phoneme string in espeak-ng's notation, so that
// what is heard is what the transcription shows, or of a word's Czech letters read
// by espeak-ng's own rules. Nothing else reaches the engine (espeak_input.h), SSML
// is off, and no file, shell or other process is involved. The engine starts on the
// first synthesis (or prepare()), on the calling thread; calls from several threads
// take turns. A call returns when the whole sound is made (a word takes a few
// milliseconds) or, with what was made so far, when `stop` is requested.
#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string_view>

#include "speech/espeak_engine.h"
#include "speech/speech_failure.h"
#include "speech/waveform.h"

namespace speech {

struct SynthesizerOptions {
  EngineSettings engine;
  // A sound is cut at this length: a word lasts about a second, and a cap keeps a
  // fault in the engine from filling the memory.
  std::chrono::seconds max_duration{20};
};

// A synthesised sound, or why there is none.
struct Synthesis {
  Waveform sound;
  std::optional<SpeechFailure> failure;

  bool ok() const { return !failure; }
};

class Synthesizer {
 public:
  explicit Synthesizer(SynthesizerOptions options = {});

  // Starts the engine unless it runs: null when it runs.
  std::optional<SpeechFailure> prepare();

  // The sound of `phonemes` (espeak-ng's notation, without "[[ ]]"); refused with
  // kNothingToSpeak unless check_phonemes accepts them.
  Synthesis synthesize_phonemes(std::string_view phonemes, std::stop_token stop = {});

  // The sound of the Czech letters of `word` (czech_letters); kNothingToSpeak when
  // it has none.
  Synthesis synthesize_letters(std::string_view word, std::stop_token stop = {});

 private:
  Synthesis synthesize(const std::string& input, unsigned int flags, std::stop_token stop);

  SynthesizerOptions options_;
};

}  // namespace speech
