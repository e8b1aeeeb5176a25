// The query highlight on ICU: whole-word, case-folded, literal search in a cell's
// display text, with the offsets turned into Tk indices.
#include "table/highlight.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <memory>

#include "table/unicode_text.h"

namespace table {

using detail::from_utf8;
using detail::is_word_char;
using detail::normalize_u;
using icu::UnicodeString;

namespace {

// Walks a UTF-16 text forward, keeping the code-point position as a Tk index.
class IndexWalker {
 public:
  explicit IndexWalker(const UnicodeString& s) : s_(s) {}

  TextIndex advance_to(int32_t utf16_pos) {
    while (pos_ < utf16_pos) {
      UChar32 c = s_.char32At(pos_);
      pos_ = s_.moveIndex32(pos_, 1);
      if (c == 0x0A) {
        ++line_;
        column_ = 0;
      } else {
        ++column_;
      }
    }
    return {line_, column_};
  }

 private:
  const UnicodeString& s_;
  int32_t pos_ = 0;
  int line_ = 1;
  int column_ = 0;
};

}  // namespace

// The search folds both texts code point by code point and runs Knuth-Morris-Pratt
// over the folded text: time linear in the cell plus the query, whatever they hold
// (a regular-expression search restarts at every position, which makes a long query
// against a long cell of the same letter cost their product).
struct HighlightQuery::Compiled {
  std::vector<UChar32> folded;  // the query, fully case-folded
  std::vector<int32_t> border;  // KMP: longest proper border of folded[0..k]
};

namespace {

// Appends the full case folding of c (one to three code points) to out.
void append_folded(UChar32 c, std::vector<UChar32>& out) {
  UChar in[2];
  int32_t in_len = 0;
  U16_APPEND_UNSAFE(in, in_len, c);
  UChar buf[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t len = u_strFoldCase(buf, 8, in, in_len, U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) {
    out.push_back(c);
    return;
  }
  for (int32_t i = 0; i < len;) {
    UChar32 f;
    U16_NEXT(buf, i, len, f);
    out.push_back(f);
  }
}

}  // namespace

HighlightQuery::HighlightQuery(std::string_view q) {
  if (q.empty()) return;
  auto compiled = std::make_unique<Compiled>();
  const UnicodeString uq = from_utf8(q);
  for (int32_t i = 0; i < uq.length(); i = uq.moveIndex32(i, 1))
    append_folded(uq.char32At(i), compiled->folded);
  const std::vector<UChar32>& p = compiled->folded;
  std::vector<int32_t>& border = compiled->border;
  border.assign(p.size(), 0);
  for (size_t k = 1; k < p.size(); ++k) {
    int32_t b = border[k - 1];
    while (b > 0 && p[k] != p[static_cast<size_t>(b)]) b = border[static_cast<size_t>(b) - 1];
    if (p[k] == p[static_cast<size_t>(b)]) ++b;
    border[k] = b;
  }
  compiled_ = std::move(compiled);
}

HighlightQuery::~HighlightQuery() = default;

std::vector<std::pair<TextIndex, TextIndex>> HighlightQuery::ranges(
    std::string_view display_text) const {
  if (!compiled_) return {};
  const UnicodeString s = normalize_u(from_utf8(display_text));
  // The folded text, and for each folded code point the UTF-16 offset of the
  // character it comes from; a match must begin and end at a whole character.
  std::vector<UChar32> folded;
  std::vector<int32_t> origin;
  folded.reserve(static_cast<size_t>(s.length()));
  origin.reserve(static_cast<size_t>(s.length()));
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
    append_folded(s.char32At(i), folded);
    origin.resize(folded.size(), i);
  }
  auto starts_character = [&](size_t k) { return k == 0 || origin[k] != origin[k - 1]; };
  auto utf16_at = [&](size_t k) { return k == folded.size() ? s.length() : origin[k]; };

  const std::vector<UChar32>& p = compiled_->folded;
  const std::vector<int32_t>& border = compiled_->border;
  std::vector<std::pair<TextIndex, TextIndex>> ranges;
  IndexWalker walker(s);
  int32_t taken_until = 0;  // occurrences do not overlap: the next starts here or later
  size_t matched = 0;
  for (size_t k = 0; k < folded.size(); ++k) {
    while (matched > 0 && folded[k] != p[matched])
      matched = static_cast<size_t>(border[matched - 1]);
    if (folded[k] == p[matched]) ++matched;
    if (matched < p.size()) continue;
    const size_t first = k + 1 - p.size();
    const size_t last = k + 1;
    matched = static_cast<size_t>(border[matched - 1]);
    if (!starts_character(first) || (last < folded.size() && !starts_character(last))) continue;
    const int32_t a = utf16_at(first);
    const int32_t b = utf16_at(last);
    if (a < taken_until) continue;
    // char32At inside a surrogate pair yields the whole code point.
    const bool free_before = a == 0 || !is_word_char(s.char32At(a - 1));
    const bool free_after = b >= s.length() || !is_word_char(s.char32At(b));
    if (!free_before || !free_after) continue;
    const TextIndex from = walker.advance_to(a);
    ranges.emplace_back(from, walker.advance_to(b));
    taken_until = b;
  }
  return ranges;
}

std::vector<std::pair<TextIndex, TextIndex>> highlight_ranges(std::string_view display_text,
                                                              std::string_view q) {
  return HighlightQuery(q).ranges(display_text);
}

}  // namespace table
