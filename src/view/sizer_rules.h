// Arithmetic of the column sizer bar, free of the toolkit.
#pragma once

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

}  // namespace view
