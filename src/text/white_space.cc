#include "text/white_space.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace text {
namespace {

// A dropped character is at most 3 bytes long, so the first or last 4 bytes of a
// string decide whether it starts or ends with one.
constexpr size_t kWindow = 4;

// Byte length of the dropped character at the start of `s`, 0 when none.
size_t leading_length(std::string_view s, bool (*drop)(UChar32)) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto length = static_cast<int32_t>(std::min(s.size(), kWindow));
  int32_t i = 0;
  UChar32 c;
  U8_NEXT(bytes, i, length, c);
  return c >= 0 && drop(c) ? static_cast<size_t>(i) : 0;
}

// Byte length of the dropped character at the end of `s`, 0 when none.
size_t trailing_length(std::string_view s, bool (*drop)(UChar32)) {
  const size_t window = std::min(s.size(), kWindow);
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data() + s.size() - window);
  auto i = static_cast<int32_t>(window);
  UChar32 c;
  U8_PREV(bytes, 0, i, c);
  return c >= 0 && drop(c) ? window - static_cast<size_t>(i) : 0;
}

bool is_ascii_white_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool is_white_space(UChar32 c) { return u_isUWhiteSpace(c); }

std::string_view trim_if(std::string_view s, bool (*drop)(UChar32 c)) {
  while (!s.empty()) {
    const size_t n = leading_length(s, drop);
    if (n == 0) break;
    s.remove_prefix(n);
  }
  while (!s.empty()) {
    const size_t n = trailing_length(s, drop);
    if (n == 0) break;
    s.remove_suffix(n);
  }
  return s;
}

std::string_view trim_white_space(std::string_view s) { return trim_if(s, is_white_space); }

std::string_view trim_ascii_white_space(std::string_view s) {
  while (!s.empty() && is_ascii_white_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_white_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace text
