// Column sizer arithmetic in integers, so that exact halves are decided exactly.
#include "view/sizer_rules.h"

#include <algorithm>

#include "grammar/grammar_terms.h"
#include "text/utf8.h"

namespace view {
namespace {

// Floor division for a positive divisor (C++ division truncates toward zero).
long long floor_div(long long a, long long d) {
  long long q = a / d;
  return (a % d != 0 && a < 0) ? q - 1 : q;
}

// Columns the text takes in a fixed-width reckoning: the kana, kanji and full-width
// forms of the glosses two, the Latin letters of the terms one. Counted from the code
// point alone, so that no Unicode property data is needed (the Windows build ships a
// cut of ICU's data).
size_t columns_of(std::string_view text) {
  size_t columns = 0;
  text::for_each_code_point(text, [&](UChar32 c, size_t, size_t) {
    columns += c >= 0x1100 ? 2 : 1;
    return true;
  });
  return columns;
}

}  // namespace

std::string width_sample() {
  std::string widest;
  size_t widest_columns = 0;
  for (const grammar::Term& t : grammar::kTerms) {
    const std::string shown = std::string(t.written) + "(" + std::string(t.gloss) + ")";
    if (const size_t columns = columns_of(shown); columns > widest_columns) {
      widest = shown;
      widest_columns = columns;
    }
  }
  return widest;
}

int sizer_delta(int dx, int char_px_width) {
  const long long step = 3LL * std::max(1, char_px_width);  // pixels per character
  const long long q = floor_div(dx, step);
  const long long twice_rest = 2 * (dx - q * step);  // in [0, 2 * step)
  long long rounded = q;
  if (twice_rest > step || (twice_rest == step && q % 2 != 0)) rounded = q + 1;
  return static_cast<int>(rounded);
}

int clamp_col_width(int base, int delta, int cap) {
  const long long wanted = static_cast<long long>(base) + delta;
  return static_cast<int>(std::max<long long>(kMinColumnWidth, std::min<long long>(cap, wanted)));
}

int max_chars_cap_from(int sample_px, int char_px_width) {
  const long long chars = floor_div(sample_px, std::max(1, char_px_width)) + 2;
  return static_cast<int>(std::max<long long>(20, std::min<long long>(120, chars)));
}

}  // namespace view
