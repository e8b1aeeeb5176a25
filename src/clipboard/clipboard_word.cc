#include "clipboard/clipboard_word.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

#include "text/white_space.h"

namespace clipboard {
namespace {

bool is_dropped(UChar32 c) { return c >= 0 && (text::is_white_space(c) || is_surrounding_mark(static_cast<char32_t>(c))); }

}  // namespace

bool is_surrounding_mark(char32_t c) {
  switch (c) {
    case U',': case U'.': case U';': case U':': case U'!': case U'?':
    case U'"': case U'\'': case U'(': case U')':
    case U'\u201E': case U'\u201C': case U'\u201D':  // „ “ ”
    case U'\u201A': case U'\u2018': case U'\u2019':  // ‚ ‘ ’
    case U'\u00AB': case U'\u00BB':                  // « »
    case U'\u2026':                                  // …
    case U'\u3001': case U'\u3002':                  // 、 。
    case U'\u300C': case U'\u300D': case U'\u300E': case U'\u300F':  // 「 」 『 』
    case U'\uFF08': case U'\uFF09':                  // （ ）
      return true;
    default:
      return false;
  }
}

std::string_view clipboard_word(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // ICU's offsets are 32-bit: only the ends of a longer text are looked at, and a
  // word field takes no such text anyway.
  const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (!is_dropped(c)) break;
    begin = next;
  }
  size_t end = text.size();
  while (end > static_cast<size_t>(begin)) {
    const size_t window = std::min<size_t>(end - static_cast<size_t>(begin), 4);
    const uint8_t* tail = bytes + end - window;
    auto i = static_cast<int32_t>(window);
    UChar32 c;
    U8_PREV(tail, 0, i, c);
    if (!is_dropped(c)) break;
    end -= window - static_cast<size_t>(i);
  }
  return text.substr(static_cast<size_t>(begin), end - static_cast<size_t>(begin));
}

}  // namespace clipboard
