// The busy cursor of a page request: while one of these lives, the pointer shows
// the "watch" over the whole window (cells, word field and grips included, whatever
// cursors of their own they have).
//
// It is made right before a request is sent. The request blocks the event loop, so
// the cursor is pushed to the window server at once (a display flush): nothing else
// of the window is redrawn and no event is processed, so no handler (a second
// lookup among them) can run in between. The cursor goes back when the object is
// released or destroyed, on every path out of the action, exceptions included;
// release it before a dialog, which waits for the user rather than for work.
#pragma once

#include <string>

#include "tk/interp.h"

namespace app {

class BusyCursor {
 public:
  BusyCursor(tk::Interp& tk, std::string window);
  ~BusyCursor() { release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  // Gives the window its own cursors back; later calls do nothing.
  void release() noexcept;

 private:
  tk::Interp& tk_;
  std::string window_;
  bool held_ = false;
};

}  // namespace app
