// Sets the toolkit's scaling at start from the dpi the desktop asks for (the Xft.dpi
// resource on X, the system's own DPI on Windows) or the CZECH_TABLES_SCALE override
// (see scaling_rules.h). Runs before any font or widget is made, so that every size
// in points is drawn at the new scale.
#pragma once

#include "tk/interp.h"

namespace app {

// Leaves the toolkit's scaling alone when neither source holds a usable value.
void apply_display_scaling(tk::Interp& tk);

}  // namespace app
