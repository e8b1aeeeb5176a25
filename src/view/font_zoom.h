// Zoom of the table's text for the rest of the run: the named fonts of the cells
// and of the lemma line change size together, one step at a time (zoom_rules.h).
//
// Every widget that names one of these fonts follows at once: the table on screen
// and the lemma line are redrawn at the new size without a new request, and every
// later table is made with it. Cell widths are counted in characters of the cell
// font, so the columns grow and shrink with it; heights (in lines) are kept, as
// after a drag of the sizer bar, and the next table fits them anew.
//
// Enlarging stops at the largest step at which the window still fits the screen's
// height: the window is held within the screen, and a larger table would show only
// in part, to be scrolled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interp.h"
#include "view/zoom_rules.h"

namespace view {

class FontZoom {
 public:
  // `fonts` are named fonts that exist and start at kBaseTextSize; `window` is the
  // toplevel that shows them.
  FontZoom(tk::Interp& tk, std::vector<std::string> fonts, std::string window);

  void zoom(Zoom step);
  int size() const { return size_; }
  // Run after each step, for what the fonts' size does not redraw by itself (a
  // list's row height).
  void set_zoom_hook(std::function<void()> hook) { zoom_hook_ = std::move(hook); }

 private:
  void apply();
  bool fits_screen_height();

  tk::Interp& tk_;
  std::vector<std::string> fonts_;
  std::string window_;
  int size_ = kBaseTextSize;
  std::function<void()> zoom_hook_;
};

}  // namespace view
