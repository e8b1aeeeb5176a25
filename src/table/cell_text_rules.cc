// Cell text rules on ICU: the normaliser and the small rules around it. Texts are
// held as icu::UnicodeString (UTF-16) inside; every offset handed out is converted
// to code points first. The gloss engine is in gloss.cc, the highlight search in
// highlight.cc.
#include "table/cell_text_rules.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "grammar/grammar_terms.h"
#include "table/unicode_text.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace table {
namespace detail {

using icu::UnicodeString;

bool is_word_char(UChar32 c) {
  return c == '_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

UnicodeString from_utf8(std::string_view s) {
  return UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string to_utf8(const UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

namespace {

bool is_decimal_digit(UChar32 c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

}  // namespace

// The normaliser on UTF-16, done in one pass plus two end scans rather than with
// regular expressions: it runs for every cell several times per rendering.
UnicodeString normalize_u(const UnicodeString& t) {
  UnicodeString out(t.length(), UChar32{0}, 0);  // capacity only

  // Space variants become " ", then each run of 2+ spaces/tabs becomes one " ".
  auto mapped = [](UChar32 c) -> UChar32 {
    return (c == 0x00A0 || c == 0x2009 || c == 0x202F) ? UChar32{0x20} : c;
  };
  const int32_t n = t.length();
  int32_t i = 0;
  while (i < n) {
    UChar32 c = mapped(t.char32At(i));
    int32_t next = t.moveIndex32(i, 1);
    if (c == 0x20 || c == 0x09) {
      int32_t run = 1;
      int32_t j = next;
      while (j < n) {
        UChar32 d = mapped(t.char32At(j));
        if (d != 0x20 && d != 0x09) break;
        ++run;
        j = t.moveIndex32(j, 1);
      }
      out.append(run >= 2 ? UChar32{0x20} : c);
      i = j;
      continue;
    }
    out.append(c);
    i = next;
  }

  // Trim Unicode white space from both ends.
  int32_t begin = 0;
  int32_t end = out.length();
  while (begin < end && text::is_white_space(out.char32At(begin)))
    begin = out.moveIndex32(begin, 1);
  while (end > begin) {
    int32_t prev = out.moveIndex32(end, -1);
    if (!text::is_white_space(out.char32At(prev))) break;
    end = prev;
  }

  // One trailing "\s+\d+$": the whole final digit run, if white space precedes it,
  // goes together with the whole white-space run before it.
  int32_t digits_start = end;
  while (digits_start > begin) {
    int32_t prev = out.moveIndex32(digits_start, -1);
    if (!is_decimal_digit(out.char32At(prev))) break;
    digits_start = prev;
  }
  if (digits_start < end) {
    int32_t space_start = digits_start;
    while (space_start > begin) {
      int32_t prev = out.moveIndex32(space_start, -1);
      if (!text::is_white_space(out.char32At(prev))) break;
      space_start = prev;
    }
    if (space_start < digits_start) end = space_start;
  }
  return UnicodeString(out, begin, end - begin);
}

}  // namespace detail

using detail::from_utf8;
using detail::normalize_u;
using detail::to_utf8;
using icu::UnicodeString;

std::string normalize_spaces(std::string_view t) {
  if (t.empty()) return std::string();
  return to_utf8(normalize_u(from_utf8(t)));
}

std::string shorten_cell_text(std::string text, size_t max_chars) {
  // Each character takes at least one byte: a text this short cannot be too long.
  if (text.size() <= max_chars) return text;
  const size_t end = text::first_chars(text, max_chars).size();
  if (end == text.size()) return text;
  text.resize(end);
  text += "…";
  return text;
}

std::vector<std::string> pad_cols(const std::vector<std::string>& cols, int n) {
  const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
  std::vector<std::string> out(cols.begin(), cols.begin() + std::min(cols.size(), want));
  out.resize(want);
  return out;
}

bool is_male_participle_header(std::string_view cell_text, int col_index) {
  if (col_index != 0) return false;
  // Normalising and lower-casing never make "m." or the gloss appear, so a text with
  // neither ("M." counts) cannot be the header. Every cell of the first column passes
  // here once per table, and the full test made building the table model 10%
  // slower (page_read_bench, BM_DisplayTexts, 80 against 88 us).
  // The masculine present transgressive: its mark ("přechodník") and its gloss.
  constexpr const grammar::Term& kHeader = grammar::term("přechodník přítomný, m.");
  if (cell_text.find("m.") == std::string_view::npos &&
      cell_text.find("M.") == std::string_view::npos &&
      cell_text.find(kHeader.gloss) == std::string_view::npos) {
    return false;
  }
  UnicodeString s = normalize_u(from_utf8(cell_text));
  s.toLower(icu::Locale::getRoot());  // locale-free, as the header terms are Czech
  return (s.indexOf(from_utf8(kHeader.mark)) >= 0 && s.indexOf(UnicodeString(u"m.")) >= 0) ||
         s.indexOf(from_utf8(kHeader.gloss)) >= 0;
}

std::string prepare_query(std::string_view word) {
  UnicodeString s = normalize_u(from_utf8(word));
  s.foldCase();  // full folding: "ß" becomes "ss"
  return to_utf8(s);
}

int estimate_lines(std::string_view text, int width_chars) {
  const int w = std::max(1, width_chars);
  const int chars = normalize_u(from_utf8(text)).countChar32();
  return std::max(1, chars / w + 1);
}

}  // namespace table
