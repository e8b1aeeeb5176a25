#include "speech/wav_synthesis.h"

#include "speech/wav.h"

namespace speech {

WavBytes wav_bytes(std::string_view phonemes, Synthesizer& synthesizer) {
  const Synthesis synthesis = synthesizer.synthesize_phonemes(phonemes);
  if (!synthesis.ok()) return {{}, synthesis.failure};
  return {wav_file(synthesis.sound), std::nullopt};
}

}  // namespace speech
