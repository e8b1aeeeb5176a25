// A real double-click and a real Ctrl+C through the toolkit's event generation,
// as the window tests press them on every platform.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace czt_test {

// A double-click of the left button at (x, y) in `widget`: two presses and
// releases at one spot, so that Tk's binding machinery sees a real double click
// and the class bindings run after the widget's own.
inline void double_click_at(tk::Interp& tk, const std::string& widget, int x, int y) {
  tk.call({"event", "generate", widget, "<Enter>", "-x", x, "-y", y});
  for (int i = 0; i < 2; ++i) {
    tk.call({"event", "generate", widget, "<ButtonPress-1>", "-x", x, "-y", y});
    tk.call({"event", "generate", widget, "<ButtonRelease-1>", "-x", x, "-y", y});
  }
  tk.update();
}

// A double-click in the middle of the character at `index` of a text widget.
inline void double_click(tk::Interp& tk, const std::string& cell, const std::string& index) {
  tk.update();
  std::vector<std::string> box = tk.call_list({cell, "bbox", index});
  if (box.size() != 4)
    throw std::runtime_error("character " + index + " of " + cell + " is not visible");
  double_click_at(tk, cell, std::stoi(box[0]) + std::stoi(box[2]) / 2,
                  std::stoi(box[1]) + std::stoi(box[3]) / 2);
}

// Ctrl+C pressed while `widget` has the keyboard focus.
inline void press_ctrl_c(tk::Interp& tk, const std::string& widget) {
  tk.call({"focus", "-force", widget});
  tk.update();
  tk.call({"event", "generate", widget, "<Control-KeyPress-c>"});
  if (tk.exists(widget)) tk.call({"event", "generate", widget, "<Control-KeyRelease-c>"});
  tk.update();
}

}  // namespace czt_test
