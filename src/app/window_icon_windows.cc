// Windows: the toolkit's window class carries Tk's own icon; the program's is the
// first icon resource of czech-tables.exe, which Tk reads from the file.
#include "app/window_icon.h"

namespace app {

void set_window_icon(tk::Interp& tk) {
  try {
    const std::string exe = tk.call({"info", "nameofexecutable"});
    tk.try_call({"wm", "iconbitmap", ".", "-default", exe});
  } catch (const tk::Error&) {
  }
}

}  // namespace app
