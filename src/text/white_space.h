// White space: the one definition the program uses (Unicode's White_Space property,
// through ICU: the no-break, thin, narrow no-break and ideographic spaces are white
// space) and the trims built on it.
#pragma once

#include <unicode/umachine.h>

#include <string_view>

namespace text {

// True for a code point with Unicode's White_Space property.
bool is_white_space(UChar32 c);

// `s` without white space at either end. Ill-formed UTF-8 is not white space. The
// result points into `s`.
std::string_view trim_white_space(std::string_view s);

// `s` without the characters that `drop` picks at either end (each at most 3 bytes
// long in UTF-8, as white space and punctuation are). Ill-formed UTF-8 is never
// dropped. The result points into `s`.
std::string_view trim_if(std::string_view s, bool (*drop)(UChar32 c));

// `s` without ASCII spaces, tabs, carriage returns and line feeds at either end: the
// white space of protocol text (HTTP header values), where nothing else counts.
std::string_view trim_ascii_white_space(std::string_view s);

}  // namespace text
