// The font family of the window's own text, which mixes Japanese (labels, glosses,
// headings) with Czech. Where the system's font matching fills in the Japanese
// glyphs by itself (fontconfig), this is Arial; elsewhere it is a Japanese family
// the system has, with Latin letters of its own.
#pragma once

#include <string>

#include "tk/interp.h"

namespace view {

// Chosen once per process; the window must exist.
const std::string& ui_font_family(tk::Interp& tk);

}  // namespace view
