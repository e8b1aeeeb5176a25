// The notebook window's filter: which saved words a typed text lets through. Pure; no
// toolkit.
#pragma once

#include <string>

#include "notebook/saved_entry.h"

namespace app {

// Whether a saved line matches a filter text: the text found in the word, the base
// form (without its hyphenation marks) or the meaning, letters of any case, and a
// letter typed without its Czech mark standing for the letter with or without it
// ("mest" finds "město"; "měst" finds it too, but not "mesto"). A filter of white
// space alone, or none, matches all.
bool matches_filter(const notebook::SavedLine& line, const std::string& filter);

}  // namespace app
