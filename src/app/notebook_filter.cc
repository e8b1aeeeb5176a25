#include "app/notebook_filter.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <string_view>

#include "suggest/czech_marks.h"
#include "text/hyphenation.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace app {
namespace {

std::u32string folded(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .foldCase()
      .toUTF8String(out);
  return text::to_utf32(out);
}

// A letter of the filter matches itself, and an unmarked one the marked forms too:
// learners type without háčky, as in the word field.
bool letter_matches(char32_t in_text, char32_t in_filter) {
  return in_text == in_filter || suggest::strip_mark(in_text) == in_filter;
}

}  // namespace

bool matches_filter(const notebook::SavedLine& line, const std::string& filter) {
  const std::u32string f = folded(text::trim_white_space(filter));
  if (f.empty()) return true;
  for (const std::string& field :
       {line.word, text::without_hyphenation(line.base_form), line.meaning}) {
    const std::u32string t = folded(field);
    if (std::search(t.begin(), t.end(), f.begin(), f.end(), letter_matches) != t.end()) return true;
  }
  return false;
}

}  // namespace app
