// The phonemes of the transcription in espeak-ng's phoneme input notation for its
// Czech voice: the text that goes between "[[" and "]]", so that the voice says
// what the IPA line shows. Pure; the names come from kSounds (czech_sounds.h).
//
// Words are separated by a space, phonemes within a word by "|" (so that two names
// never read as a longer one, "t|s" against "ts"); "'" stands before the first
// nucleus of a stressed word and "%" before each nucleus of an unstressed one,
// since the voice would otherwise place stress by a rule of its own. The result
// holds only names from kSounds, the marks ' % | and spaces; empty phonemes give
// an empty string.
#pragma once

#include <string>

#include "speech/czech_phonology.h"

namespace speech {

std::string espeak_input(const Phonemes& phonemes);

}  // namespace speech
