// The X resource database, the one part of the bridge that reads the X server
// directly.
#include "tk/interp.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <string.h>
#include <tcl.h>
#include <tk.h>

namespace tk {

std::optional<std::string> Interp::x_resource(std::string_view name, std::string_view class_name) {
  Tk_Window main = Tk_MainWindow(interp_);
  if (main == nullptr) return std::nullopt;
  Display* display = Tk_Display(main);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // Xlib's own copy (XResourceManagerString) is taken when the display is opened;
  // the property itself is current.
  if (XGetWindowProperty(display, RootWindow(display, Tk_ScreenNumber(main)), XA_RESOURCE_MANAGER,
                         0, 1L << 20, False, XA_STRING, &type, &format, &items, &left,
                         &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::string text;
  if (type == XA_STRING && format == 8) text.assign(reinterpret_cast<const char*>(data), items);
  XFree(data);
  if (text.empty()) return std::nullopt;

  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(text.c_str());
  if (db == nullptr) return std::nullopt;
  std::optional<std::string> value;
  char* value_type = nullptr;
  XrmValue found{};
  if (XrmGetResource(db, std::string(name).c_str(), std::string(class_name).c_str(), &value_type,
                     &found) &&
      found.addr != nullptr) {
    value.emplace(found.addr, strnlen(found.addr, found.size));  // the size counts the final NUL
  }
  XrmDestroyDatabase(db);
  return value;
}

}  // namespace tk
