// The palatal oracle on espeak-ng's Czech voice: its text-to-phoneme translation
// carries the voice's own knowledge of which loans keep d, t, n hard before i, í,
// ě (politika, diplom). The oracle hands it the word's Czech letters only, reads
// the phonemes it gives back and finds, for each d, t, n asked about, whether it
// came out as a palatal [ɟ c ɲ] or as [d t n].
//
// When the library cannot be set up, or its phonemes do not line up with the
// word's letters (it spelled the word out, or dropped a vowel), the answer is
// nullopt and the rules fall back on the plain rule. Safe from any thread (each
// question holds an EspeakLock); the engine starts on the first question unless
// it runs already (espeak_engine.h).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "speech/espeak_engine.h"
#include "speech/palatal_oracle.h"

namespace speech {

class EspeakPalatalOracle : public PalatalOracle {
 public:
  // `settings` start the engine when no one has (espeak_engine.h): give the same as
  // the synthesiser's.
  explicit EspeakPalatalOracle(EngineSettings settings = {});

  std::optional<std::vector<bool>> palatal(std::string_view word) const override;

 private:
  EngineSettings settings_;
};

// The lining up, apart from the library (for the tests): `letters` a word's
// lower-case Czech letters, `phonemes` the voice's phoneme names for it separated
// by '_' (stress marks attached, as espeak_TextToPhonemes gives them).
std::optional<std::vector<bool>> palatal_from_espeak(std::string_view letters,
                                                     std::string_view phonemes);

}  // namespace speech
