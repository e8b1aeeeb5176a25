#include "view/font_zoom.h"

namespace view {

FontZoom::FontZoom(tk::Interp& tk, std::vector<std::string> fonts) : tk_(tk), fonts_(std::move(fonts)) {}

void FontZoom::zoom(Zoom step) {
  // Applied even at a bound, so that a reset always leaves the fonts at the base size.
  size_ = zoomed_size(size_, step);
  // A font that cannot be changed keeps its size; the others still follow.
  for (const std::string& font : fonts_) tk_.try_call({"font", "configure", font, "-size", size_});
}

}  // namespace view
