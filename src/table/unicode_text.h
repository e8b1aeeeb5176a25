// The UTF-16 side of the cell text rules, shared by their three files
// (cell_text_rules.cc, gloss.cc, highlight.cc) and by nothing else: ICU works on
// UTF-16, the rest of the program on UTF-8.
#pragma once

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace table::detail {

// Word characters: letters, numbers of any script, "_". Spelled out because ICU's
// \w also takes marks and joiners, and its \b follows the same wider class. The
// class is exempt from case-insensitivity: closing a property set over case is
// costly to compile and would only add a few combining marks.
inline constexpr char kWordClass[] = "(?-i:[\\p{L}\\p{N}_])";

bool is_word_char(UChar32 c);

icu::UnicodeString from_utf8(std::string_view s);
std::string to_utf8(const icu::UnicodeString& u);

// normalize_spaces on UTF-16.
icu::UnicodeString normalize_u(const icu::UnicodeString& t);

}  // namespace table::detail
