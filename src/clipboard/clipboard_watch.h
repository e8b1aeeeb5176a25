// The clipboard watch: while on, the clipboard is checked at once and then every
// 1000 ms, and new non-blank text (trimmed) replaces the word field. It never
// starts a lookup. The last text taken lives for the whole run, so text taken once is
// not taken again.
#pragma once

#include <functional>
#include <string>

#include "tk/interp.h"

namespace clipboard {

inline constexpr int kCheckPeriodMs = 1000;

class ClipboardWatch {
 public:
  // `button` is btn_clipboard, `entry` the word field.
  ClipboardWatch(tk::Interp& tk, std::string button, std::string entry);

  void toggle_clipboard();
  void check_clipboard();

  // Called after new text has been put into the word field.
  void set_take_hook(std::function<void()> hook) { take_hook_ = std::move(hook); }

  bool is_on() const { return on_; }
  // The last text taken into the word field; "" before the first.
  const std::string& last_clipboard() const { return last_clipboard_; }

 private:
  tk::Interp& tk_;
  std::string button_;
  std::string entry_;
  bool on_ = false;
  std::string last_clipboard_;
  std::function<void()> take_hook_;
};

}  // namespace clipboard
