// A form's sound as a WAV file in memory, for a note that carries its sound
// (AnkiConnect's storeMediaFile, under sound_file_name of the same phonemes):
// synthesised by the process's espeak-ng (synthesizer.h), no file written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "speech/speech_failure.h"
#include "speech/synthesizer.h"

namespace speech {

// The WAV file (wav.h), or why there is none.
struct WavBytes {
  std::string bytes;
  std::optional<SpeechFailure> failure;

  bool ok() const { return !failure; }
};

// The sound of `phonemes` (espeak-ng's notation, as espeak_input makes it) as a WAV
// file; refused with kNothingToSpeak unless check_phonemes accepts them. The engine
// starts unless it runs (on the calling thread: call it off the window's).
WavBytes wav_bytes(std::string_view phonemes, Synthesizer& synthesizer);

}  // namespace speech
