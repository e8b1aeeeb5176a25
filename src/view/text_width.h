// The width that keeps a text button the same size whichever of its texts it shows:
// a button sized by its text grows and shrinks with it, and the buttons beside it
// move.
#pragma once

#include <string>
#include <vector>

#include "tk/interp.h"

namespace view {

// The -width, in the units Tk gives a text button (the width of "0" in its font),
// that holds the widest of `texts` in `font`. Throws tk::Error.
int width_for_texts(tk::Interp& tk, const tk::Arg& font, const std::vector<std::string>& texts);

}  // namespace view
