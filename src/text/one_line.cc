#include "text/one_line.h"

namespace text {

size_t line_breaker_at(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(0);
  if (c < 0x20 || c == 0x7f) return 1;
  if (c == 0xc2 && text.size() >= 2 && byte(1) >= 0x80 && byte(1) <= 0x9f) return 2;
  if (c == 0xe2 && text.size() >= 3 && byte(1) == 0x80 && (byte(2) == 0xa8 || byte(2) == 0xa9))
    return 3;
  return 0;
}

std::string one_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (const size_t n = line_breaker_at(text.substr(i)); n > 0) {
      out += ' ';
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace text
