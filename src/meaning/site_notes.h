// The notes the reference site writes beside a homonym candidate ("sloveso",
// "podstatné jméno"): the part of speech they name, and their Japanese names. The
// one home of these words. Pure.
#pragma once

#include <string>
#include <string_view>

#include "meaning/entries.h"

namespace meaning {

struct SiteNote {
  std::string_view czech;
  std::string_view japanese;
  PartOfSpeech part_of_speech;
};

// The note's entry, after parentheses around it are taken off and spaces
// normalised, compared without regard to case ("(Sloveso)" is "sloveso"); common
// abbreviations ("podst. jm.") count. Null for any other note.
const SiteNote* known_note(std::string_view note);

// The note in Japanese ("sloveso" -> "動詞"); a note not known, as the site wrote it
// (parentheses and surrounding spaces taken off); "" for "".
std::string note_in_japanese(std::string_view note);

// The part of speech a note names; kUnknown for any other note.
PartOfSpeech part_of_speech_of_note(std::string_view note);

}  // namespace meaning
