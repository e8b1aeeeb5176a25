// An area whose content scrolls when it is larger than the room the window gives it:
// a canvas holding the content frame, with a scroll bar on each side that shows only
// while it is needed (window_size_rules.h). The area asks for the content's whole
// size, so a window with room shows all of it without bars.
//
// Widgets: `frame` (made here, placed by the caller), its canvas `frame`.canvas, the
// content frame `frame`.canvas.content (the caller fills it, packing from the top;
// its children are clipped to the canvas, and it is at least as wide as the canvas:
// a packed child that fills x fills the area), and the bars `frame`.x and `frame`.y. The mouse
// wheel (Shift with it: sideways) scrolls the area over the canvas, the content and any widget
// given attach_wheel().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tk/interp.h"
#include "view/window_size_rules.h"

namespace view {

class ScrollArea {
 public:
  ScrollArea(tk::Interp& tk, std::string frame);
  // Unbinds its events and deletes its commands; the widgets go with the window.
  ~ScrollArea();
  ScrollArea(const ScrollArea&) = delete;
  ScrollArea& operator=(const ScrollArea&) = delete;

  // Makes the widgets. Throws tk::Error.
  void build();
  const std::string& frame() const { return frame_; }
  const std::string& canvas() const { return canvas_; }
  const std::string& content() const { return content_; }

  // Called after the content took a new size (the window may want to grow).
  void set_resize_hook(std::function<void()> hook) { resize_hook_ = std::move(hook); }
  // The wheel over `widget` scrolls the area, not the widget.
  void attach_wheel(const std::string& widget);

  // Back to the content's top left corner (a new table starts there).
  void scroll_to_start();

  // Which bars show now.
  ScrollBars bars() const { return bars_; }

 private:
  void on_content_resized(Size size);
  void update_bars();
  void scroll(bool sideways, int steps);

  tk::Interp& tk_;
  std::string frame_;
  std::string canvas_;
  std::string content_;
  std::string spacer_;  // in the content, as wide as the canvas
  std::string x_bar_;
  std::string y_bar_;
  std::string resized_command_;
  std::string room_command_;
  std::string wheel_command_;
  Size content_size_;
  ScrollBars bars_;
  std::function<void()> resize_hook_;
};

}  // namespace view
