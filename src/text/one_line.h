// The one rule by which text from a cell, a page, a peer or a saved entry is put on
// one line: every character that ends or breaks a line or a field in another program
// (the C0 controls, tab and line feed among them, DEL, the C1 controls, NEL among
// them, and the line and paragraph separators U+2028 and U+2029) becomes one space.
// Nothing else changes: runs of spaces stay, so that a copy keeps a cell's text as
// shown. Every copy, export and message the program composes from outside text uses
// it.
//
// cut_line is that rule for a label or a dialog: the text on one line, cut to a
// number of characters, so that text from outside can neither break a window's
// layout into many lines nor stretch it.
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string one_line(std::string_view text);

// What ends a cut line.
inline constexpr std::string_view kCutMark = "…";

// one_line(text), of at most `max_chars` characters: a longer text keeps its first
// max_chars - 1 and ends in kCutMark. Bytes that are not UTF-8 each become U+FFFD
// (counted as one character, as text/utf8.h counts them), so the result is always
// well-formed. Reads no more of `text` than it keeps.
std::string cut_line(std::string_view text, size_t max_chars);

// How many bytes at the start of `text` make one character that one_line replaces
// (1 to 3); 0 when the text starts with any other.
size_t line_breaker_at(std::string_view text);

}  // namespace text
