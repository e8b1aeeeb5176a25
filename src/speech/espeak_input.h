// The only texts that reach espeak-ng: a phoneme string in espeak-ng's own phoneme
// notation, checked character by character and wrapped as its phoneme input
// ("[[...]]"), or a word's Czech letters with everything else dropped. With SSML
// off, a checked string cannot leave the phoneme input (it holds no bracket) nor
// carry markup or text of another kind. Pure: no engine, no state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "speech/speech_failure.h"

namespace speech {

// Longer phoneme strings are refused, longer words cut: one word's sound, never a
// text's, stays in memory.
inline constexpr std::size_t kMaxPhonemeBytes = 256;
inline constexpr std::size_t kMaxLetters = 64;

// True for a character of the phoneme notation: an ASCII letter or digit, a space
// between words, or one of the signs the Czech voice's phoneme names, stress,
// length and pause marks are written with. Brackets, markup characters, control
// characters and everything outside ASCII are not.
bool is_phoneme_character(char c);

// Null when `phonemes` may be handed to espeak-ng: at most kMaxPhonemeBytes bytes,
// only phoneme characters, at least one letter. Otherwise why not
// (kNothingToSpeak, the detail names the first refused character).
std::optional<SpeechFailure> check_phonemes(std::string_view phonemes);

// espeak-ng's phoneme input for checked phonemes.
std::string phoneme_input(std::string_view phonemes);

// The Czech letters of `word` in lower case (a-z and áčďéěíňóřšťúůýž, with their
// capitals), at most kMaxLetters of them; everything else is dropped, ill-formed
// UTF-8 included. "" when there are none.
std::string czech_letters(std::string_view word);

}  // namespace speech
