#include "speech/espeak_phonemes.h"

namespace speech {

std::string espeak_input(const Phonemes& phonemes) {
  std::string out;
  bool stressed_word = false;
  bool nucleus_seen = false;
  for (size_t k = 0; k < phonemes.size(); ++k) {
    const Phoneme& p = phonemes[k];
    if (p.word_start) {
      if (k > 0) out += ' ';
      stressed_word = p.stressed;
      nucleus_seen = false;
    } else {
      out += '|';
    }
    const SoundInfo& sound = info(p.sound);
    if (p.syllabic) {
      if (!stressed_word) {
        out += '%';
      } else if (!nucleus_seen) {
        out += '\'';
      }
      nucleus_seen = true;
    }
    const bool syllabic_consonant = p.syllabic && !sound.espeak_syllabic.empty();
    out += syllabic_consonant ? sound.espeak_syllabic : sound.espeak;
  }
  return out;
}

}  // namespace speech
