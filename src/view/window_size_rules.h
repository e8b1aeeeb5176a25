// How the main window keeps its size, as rules over sizes in pixels: it grows to
// show what it holds, never shrinks by itself, and keeps the size the learner gave
// it; where the room is smaller than the table, the table area shows scroll bars.
// Pure; no toolkit.
#pragma once

#include <deque>

namespace view {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The size of a window that is `now` and whose content asks for `wanted`: each side
// grows to what is wanted, up to `limit` (the room the screen leaves), and never
// shrinks.
Size grown_size(Size now, Size wanted, Size limit);

// Which scroll bars an area of `room` needs to show `content`, when a vertical bar
// takes `bars.width` of the room's width and a horizontal one `bars.height` of its
// height (so one bar can make the other needed).
struct ScrollBars {
  bool horizontal = false;
  bool vertical = false;
  bool operator==(const ScrollBars&) const = default;
};
ScrollBars bars_needed(Size room, Size content, Size bars);

// Tells the sizes the program gave the window from the learner's: each size the
// window takes is either one asked for (the window system answers them in order,
// maybe after a while) or the learner's (a drag of the window's edge, the window
// manager's maximise).
class SizeRequests {
 public:
  void asked(Size size);
  // The window now has `seen`; whether the learner gave it that size. The same size
  // again (the window only moved) is nobody's new size.
  bool by_learner(Size seen);

 private:
  std::deque<Size> pending_;
  Size last_seen_;
};

}  // namespace view
