#include "meaning/dictd_index.h"

namespace meaning {
namespace {

constexpr size_t kMaxDigits = 8;

int digit_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<uint64_t> decode_dictd_number(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const int d = digit_value(c);
    if (d < 0) return std::nullopt;
    value = value * 64 + static_cast<uint64_t>(d);
  }
  return value;
}

std::vector<IndexLine> parse_dictd_index(std::string_view text, uint64_t max_length) {
  std::vector<IndexLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // a cut last line
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const size_t tab1 = line.find('\t');
    if (tab1 == 0 || tab1 == std::string_view::npos) continue;
    const size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos)
      continue;
    const auto offset = decode_dictd_number(line.substr(tab1 + 1, tab2 - tab1 - 1));
    const auto length = decode_dictd_number(line.substr(tab2 + 1));
    if (!offset || !length || *length == 0 || *length > max_length) continue;
    lines.push_back({line.substr(0, tab1), *offset, *length});
  }
  return lines;
}

}  // namespace meaning
