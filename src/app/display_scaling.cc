#include "app/display_scaling.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "app/scaling_rules.h"

namespace app {

void apply_display_scaling(tk::Interp& tk) {
  std::optional<std::string_view> variable;
  if (const char* v = std::getenv(kScaleVariable)) variable = v;
  std::optional<std::string> dpi = tk.x_resource("Xft.dpi", "Xft.Dpi");
  std::optional<double> scaling =
      toolkit_scaling(variable, dpi ? std::optional<std::string_view>(*dpi) : std::nullopt);
  // The window is still usable at the toolkit's own scaling.
  if (scaling) tk.try_call({"tk", "scaling", "-displayof", ".", *scaling});
}

}  // namespace app
