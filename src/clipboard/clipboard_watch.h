// The clipboard watch: while on, the clipboard is checked at once and then every
// 1000 ms, and a new word (the text without white space and punctuation around it,
// clipboard_word.h) replaces the word field. It never starts a lookup. One chain of
// checks runs at a time: switching off and on again within a period, or a check run
// by hand, leaves no earlier check pending. The last word taken lives for the whole
// run, so a word taken once is not taken again.
//
// The program's own copies of a whole table (tab-separated rows, flashcard lines)
// are meant for other programs, not for the word field: the window names each one
// with ignore_own_copy() before it reaches the clipboard, and the watch leaves that
// text alone. A word copied from the grid with Ctrl+C is no such copy: it lands.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tk/interp.h"

namespace clipboard {

inline constexpr int kCheckPeriodMs = 1000;

// The button's texts while the watch is on and off.
inline constexpr const char* kButtonOnText = "クリップボード：ON";
inline constexpr const char* kButtonOffText = "クリップボード：OFF";

class ClipboardWatch {
 public:
  // `button` is btn_clipboard, `entry` the word field.
  ClipboardWatch(tk::Interp& tk, std::string button, std::string entry);

  void toggle_clipboard();
  void check_clipboard();

  // The text the program itself is about to put on the clipboard that is not
  // meant for the word field; it replaces the one named before. The same text from
  // another program is left alone as well, which no user tells apart.
  void ignore_own_copy(std::string_view text);

  // Called after new text has been put into the word field.
  void set_take_hook(std::function<void()> hook) { take_hook_ = std::move(hook); }

  bool is_on() const { return on_; }
  // The last word taken into the word field; "" before the first.
  const std::string& last_clipboard() const { return last_clipboard_; }

 private:
  tk::Interp& tk_;
  std::string button_;
  std::string entry_;
  bool on_ = false;
  unsigned long generation_ = 0;  // a pending check of an earlier chain finds it changed
  std::string last_clipboard_;
  std::string own_copy_;  // as clipboard_word() gives it
  std::function<void()> take_hook_;
};

}  // namespace clipboard
