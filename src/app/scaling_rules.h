// How large the window is drawn: the toolkit's scaling (screen pixels per point)
// from what the desktop asks for. Toolkit-free.
//
// Desktops that enlarge their programs on a dense screen often say so only through
// the X resource Xft.dpi (192 on a doubled desktop) while the X server itself
// reports 96 dpi; the toolkit scales by the server's figure alone. The environment
// variable CZECH_TABLES_SCALE, a factor over a standard 96 dpi screen, overrides
// both. Fonts keep their sizes in points; only the points' pixel size changes.
#pragma once

#include <optional>
#include <string_view>

namespace app {

inline constexpr const char* kScaleVariable = "CZECH_TABLES_SCALE";
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kStandardDpi = 96.0;
// Values outside these bounds are taken as mistakes and ignored.
inline constexpr double kMinDpi = 48.0;
inline constexpr double kMaxDpi = 480.0;
inline constexpr double kMinScaleFactor = 0.5;
inline constexpr double kMaxScaleFactor = 5.0;

// The dpi an Xft.dpi value names ("192", "144.5", blanks around allowed), or
// nothing when the value is no plain decimal number between kMinDpi and kMaxDpi.
std::optional<double> parse_xft_dpi(std::string_view value);

// The factor CZECH_TABLES_SCALE names ("2", "1.5"), or nothing when it is no plain
// decimal number between kMinScaleFactor and kMaxScaleFactor.
std::optional<double> parse_scale_factor(std::string_view value);

// The toolkit scaling to set: the override when valid, else the dpi resource when
// valid (dpi / 72), else nothing, and the toolkit keeps its own.
std::optional<double> toolkit_scaling(std::optional<std::string_view> scale_variable,
                                      std::optional<std::string_view> xft_dpi);

}  // namespace app
