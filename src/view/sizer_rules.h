// Arithmetic of the column sizer bar, free of the toolkit.
#pragma once

#include <string>

namespace view {

inline constexpr int kMinColumnWidth = 10;

// dx / (3 * cw) rounded to the nearest integer, exact halves to even; cw taken as at
// least 1. Exact: computed in integers.
int sizer_delta(int dx, int char_px_width);

// max(kMinColumnWidth, min(cap, base + delta)).
int clamp_col_width(int base, int delta, int cap);

// max(20, min(120, sample_px / cw + 2)), the division rounding down, cw taken as at
// least 1.
int max_chars_cap_from(int sample_px, int char_px_width);

// The text whose width sets the cap of a column: the widest cell a grammar term
// becomes once glossed (the term as written, then its gloss in brackets:
// "přechodník přítomný, ž. + s.(副動詞現在女性・中性形)"), the Japanese characters
// counted as two.
std::string width_sample();

}  // namespace view
