#include "clipboard/clipboard_word.h"

#include "text/white_space.h"

namespace clipboard {
namespace {

bool is_surrounding_mark(char32_t c) {
  switch (c) {
    case U',':
    case U'.':
    case U';':
    case U':':
    case U'!':
    case U'?':
    case U'"':
    case U'\'':
    case U'(':
    case U')':
    case U'\u201E':
    case U'\u201C':
    case U'\u201D':  // „ “ ”
    case U'\u201A':
    case U'\u2018':
    case U'\u2019':  // ‚ ‘ ’
    case U'\u00AB':
    case U'\u00BB':  // « »
    case U'\u2026':  // …
    case U'\u3001':
    case U'\u3002':  // 、 。
    case U'\u300C':
    case U'\u300D':
    case U'\u300E':
    case U'\u300F':  // 「 」 『 』
    case U'\uFF08':
    case U'\uFF09':  // （ ）
      return true;
    default:
      return false;
  }
}

bool is_dropped(UChar32 c) {
  return text::is_white_space(c) || is_surrounding_mark(static_cast<char32_t>(c));
}

}  // namespace

std::string_view clipboard_word(std::string_view text) { return text::trim_if(text, is_dropped); }

}  // namespace clipboard
