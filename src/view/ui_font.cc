// Linux: fontconfig takes each Japanese glyph from the Japanese font installed.
#include "view/ui_font.h"

namespace view {

const std::string& ui_font_family(tk::Interp&) {
  static const std::string family = "Arial";
  return family;
}

}  // namespace view
