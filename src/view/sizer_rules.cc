// Column sizer arithmetic in integers, so that exact halves are decided exactly.
#include "view/sizer_rules.h"

#include <algorithm>

namespace view {
namespace {

// Floor division for a positive divisor (C++ division truncates toward zero).
long long floor_div(long long a, long long d) {
  long long q = a / d;
  return (a % d != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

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
