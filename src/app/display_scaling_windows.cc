// Windows: the dpi is the system's, as the display settings set it (144 at 150 %,
// 192 at 200 %). The program declares itself DPI aware in its manifest, so Windows
// reports the real figure and does not stretch a 96 dpi bitmap of the window.
#include "app/display_scaling.h"

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/scaling_rules.h"

namespace app {
namespace {

std::optional<std::string> system_dpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return std::nullopt;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (dpi <= 0) return std::nullopt;
  return std::to_string(dpi);
}

}  // namespace

void apply_display_scaling(tk::Interp& tk) {
  std::optional<std::string_view> variable;
  if (const char* v = std::getenv(kScaleVariable)) variable = v;
  const std::optional<std::string> dpi = system_dpi();
  std::optional<double> scaling =
      toolkit_scaling(variable, dpi ? std::optional<std::string_view>(*dpi) : std::nullopt);
  if (scaling) tk.try_call({"tk", "scaling", "-displayof", ".", *scaling});
}

}  // namespace app
