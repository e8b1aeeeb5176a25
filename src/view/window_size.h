// The main window's size while it is used: it grows to show what it holds (a larger
// table, a long row of candidates), up to the room the screen leaves below and to
// the right of it, but never shrinks by itself, so that the learner's eye and pointer
// keep their place from one lookup to the next; once the learner gives it a size of
// their own, it keeps that one (window_size_rules.h). What does not fit then scrolls
// (scroll_area.h).
#pragma once

#include <memory>
#include <string>

#include "tk/interp.h"
#include "view/window_size_rules.h"

namespace view {

class WindowSize {
 public:
  // `window` is the toplevel whose size is kept.
  WindowSize(tk::Interp& tk, std::string window);
  // Unbinds its event and deletes its command; a pending fit finds it gone.
  ~WindowSize();
  WindowSize(const WindowSize&) = delete;
  WindowSize& operator=(const WindowSize&) = delete;

  // Once the widgets are made: the window takes the size they ask for, and can be
  // made no smaller than `min_width` by `min_height`. Throws tk::Error.
  void start(int min_width, int min_height);
  // The window grows, when the event loop next runs, if what it holds asks for more
  // room; several calls before then grow it once.
  void fit_soon();
  // The same at once (after the toolkit's pending layout).
  void fit();
  // Whether the learner has given the window a size of their own.
  bool learner_sized() const { return learner_sized_; }

 private:
  void seen(Size size);
  void ask(Size size);

  tk::Interp& tk_;
  std::string window_;
  std::string configure_command_;
  SizeRequests requests_;
  Size current_;
  bool started_ = false;
  bool learner_sized_ = false;
  bool fit_pending_ = false;
  std::shared_ptr<WindowSize*> self_ =
      std::make_shared<WindowSize*>(this);  // timers hold it weakly
};

}  // namespace view
