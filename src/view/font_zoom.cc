#include "view/font_zoom.h"

namespace view {

FontZoom::FontZoom(tk::Interp& tk, std::vector<std::string> fonts, std::string window)
    : tk_(tk), fonts_(std::move(fonts)), window_(std::move(window)) {}

void FontZoom::zoom(Zoom step) {
  const int before = size_;
  // Applied even at a bound, so that a reset always leaves the fonts at the base size.
  size_ = zoomed_size(size_, step);
  apply();
  if (step == Zoom::kEnlarge && size_ != before && !fits_screen_height()) {
    size_ = before;
    apply();
  }
  if (zoom_hook_) zoom_hook_();
}

void FontZoom::apply() {
  // A font that cannot be changed keeps its size; the others still follow.
  for (const std::string& font : fonts_) tk_.try_call({"font", "configure", font, "-size", size_});
}

bool FontZoom::fits_screen_height() {
  try {
    tk_.update_idletasks();
    return std::stoi(tk_.call({"winfo", "reqheight", window_})) <=
           std::stoi(tk_.call({"winfo", "screenheight", window_}));
  } catch (const tk::Error&) {
    // Deliberately taken as fitting: a window that cannot be measured keeps the step.
    return true;
  }
}

}  // namespace view
