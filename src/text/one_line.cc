#include "text/one_line.h"

#include "text/utf8.h"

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

std::string cut_line(std::string_view text, size_t max_chars) {
  if (max_chars == 0) return "";
  // One character past the limit tells whether the text is longer; one_line keeps the
  // count, as each character it replaces becomes one space.
  std::string_view kept = first_chars(text, max_chars + 1);
  const bool cut = char_count(kept) > max_chars;
  if (cut) kept = first_chars(kept, max_chars - 1);
  std::string out = repaired_utf8(one_line(kept));
  if (cut) out += kCutMark;
  return out;
}

}  // namespace text
