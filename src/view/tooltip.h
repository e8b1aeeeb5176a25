// Tooltips: a short explanation that shows when the pointer has rested on a widget
// for kTooltipDelayMs, below the widget at the pointer, and goes when the pointer
// leaves, a button is pressed or the widget goes away.
//
// Texts stay on the C++ side and reach the label as Tcl_Obj words; a widget is
// given its tooltip through one extra bind tag, so its own bindings (a grip's drag)
// are untouched. No tooltip shows while a grab is held (a modal dialog is open).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tk/interp.h"

namespace view {

inline constexpr int kTooltipDelayMs = 500;

class Tooltip {
 public:
  // The tooltip window is `path` (a toplevel made on first use).
  Tooltip(tk::Interp& tk, std::string path);
  // Unbinds the tooltip's events and deletes its commands and window: widgets that
  // outlive this object (a Destroy event, a pending timer) must not reach it.
  ~Tooltip();
  Tooltip(const Tooltip&) = delete;
  Tooltip& operator=(const Tooltip&) = delete;

  // Gives `widget` the tooltip `text`; again for the same path replaces the text.
  // A widget rebuilt under the same path must be attached again.
  void attach(const std::string& widget, std::string text);

  // Whether the tooltip window shows now, and its text.
  bool showing();
  std::string text();

  void hide();

 private:
  void on_enter(const std::string& widget);
  void on_leave();
  void show(const std::string& widget);

  tk::Interp& tk_;
  std::string path_;
  std::string label_;
  std::map<std::string, std::string> texts_;
  unsigned long generation_ = 0;  // a timer of an earlier Enter finds it changed
  std::shared_ptr<Tooltip*> self_ = std::make_shared<Tooltip*>(this);  // timers hold it weakly
};

}  // namespace view
