// Windows: Tk runs without an X server, so there is no resource database.
#include "tk/interp.h"

namespace tk {

std::optional<std::string> Interp::x_resource(std::string_view, std::string_view) {
  return std::nullopt;
}

}  // namespace tk
