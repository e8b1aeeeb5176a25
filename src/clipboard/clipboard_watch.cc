#include "clipboard/clipboard_watch.h"

#include <optional>

#include "clipboard/clipboard_text.h"
#include "clipboard/clipboard_word.h"

namespace clipboard {

ClipboardWatch::ClipboardWatch(tk::Interp& tk, std::string button, std::string entry)
    : tk_(tk), button_(std::move(button)), entry_(std::move(entry)) {
  tk_.define("::czt::toggle_clipboard",
             [this](const std::vector<std::string>&) { toggle_clipboard(); });
}

void ClipboardWatch::toggle_clipboard() {
  on_ = !on_;
  if (on_) {
    tk_.call({button_, "configure", "-text", kButtonOnText, "-background", "lightgreen"});
    check_clipboard();
  } else {
    ++generation_;
    tk_.call({button_, "configure", "-text", kButtonOffText, "-background", "lightgray"});
  }
}

void ClipboardWatch::ignore_own_copy(std::string_view text) { own_copy_ = clipboard_word(text); }

void ClipboardWatch::check_clipboard() {
  const unsigned long generation = ++generation_;
  if (!on_) return;
  // An empty clipboard or one without text: nothing to take over this time.
  if (const std::optional<std::string> text = clipboard_text(tk_, entry_)) {
    const std::string_view copied = clipboard_word(*text);
    if (!copied.empty() && copied != own_copy_ && copied != last_clipboard_) {
      last_clipboard_ = copied;
      tk_.call({entry_, "delete", 0, "end"});
      tk_.call({entry_, "insert", 0, copied});
      if (take_hook_) take_hook_();
    }
  }
  tk_.after(kCheckPeriodMs, [this, generation] {
    if (generation == generation_) check_clipboard();
  });
}

}  // namespace clipboard
