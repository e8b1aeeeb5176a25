// The window's icon in the title bar and the task bar.
#pragma once

#include "tk/interp.h"

namespace app {

// Gives the main window (and every later toplevel) the program's icon, where the
// platform takes it from the program; a failure leaves the toolkit's own.
void set_window_icon(tk::Interp& tk);

}  // namespace app
