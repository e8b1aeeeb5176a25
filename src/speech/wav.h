// A sound as a WAV file in memory, and the file name a form's sound is stored
// under. Pure: no engine, no file.
//
// The file is RIFF/WAVE, PCM, 16-bit little-endian mono at the sound's own rate: a
// 44-byte header and the samples, what every player and Anki read. The name comes
// from a 64-bit FNV-1a hash of the phoneme string the sound was made from, so that
// one form's sound has one name on every machine and in every run, and two notes
// with the same form share one file.
#pragma once

#include <string>
#include <string_view>

#include "speech/waveform.h"

namespace speech {

// The WAV file of `sound`; a sound without samples gives a file without samples
// (the header alone).
std::string wav_file(const Waveform& sound);

// "czech-tables-<16 hex digits>.wav" for a phoneme string in espeak-ng's notation
// (espeak_phonemes.h): only ASCII letters, digits, '-' and '.'.
std::string sound_file_name(std::string_view phonemes);

}  // namespace speech
