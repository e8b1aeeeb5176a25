// The clipboard watch: while on, the clipboard is checked at once and then every
// 1000 ms, and new non-blank text (trimmed) replaces the word field. It never
// starts a lookup. last_clipboard lives for the whole run, so text taken once is
// not taken again.
#pragma once

#include <string>

#include "tk/interp.h"

namespace clipboard {

inline constexpr int CHECK_PERIOD_MS = 1000;

class ClipboardWatch {
 public:
  // `button` is btn_clipboard, `entry` the word field.
  ClipboardWatch(tk::Interp& tk, std::string button, std::string entry);

  void toggle_clipboard();
  void check_clipboard();

  bool clipboard_on = false;
  std::string last_clipboard;

 private:
  tk::Interp& tk_;
  std::string button_;
  std::string entry_;
};

}  // namespace clipboard
