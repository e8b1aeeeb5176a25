// Linux: the desktop entry names the icon; the window manager shows it.
#include "app/window_icon.h"

namespace app {

void set_window_icon(tk::Interp&) {}

}  // namespace app
