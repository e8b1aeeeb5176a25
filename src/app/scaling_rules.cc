#include "app/scaling_rules.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// A plain decimal number ("2", "1.50", "192"), blanks around it allowed: no sign,
// exponent, hexadecimal, "inf" or "nan", and nothing after it.
std::optional<double> plain_number(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if ((c < '0' || c > '9') && c != '.') return std::nullopt;
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> within(std::optional<double> value, double low, double high) {
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> parse_xft_dpi(std::string_view value) {
  return within(plain_number(value), kMinDpi, kMaxDpi);
}

std::optional<double> parse_scale_factor(std::string_view value) {
  return within(plain_number(value), kMinScaleFactor, kMaxScaleFactor);
}

std::optional<double> toolkit_scaling(std::optional<std::string_view> scale_variable,
                                      std::optional<std::string_view> xft_dpi) {
  if (scale_variable)
    if (auto factor = parse_scale_factor(*scale_variable))
      return *factor * kStandardDpi / kPointsPerInch;
  if (xft_dpi)
    if (auto dpi = parse_xft_dpi(*xft_dpi)) return *dpi / kPointsPerInch;
  return std::nullopt;
}

}  // namespace app
