#include "clipboard/clipboard_watch.h"

#include "text/white_space.h"

namespace clipboard {

ClipboardWatch::ClipboardWatch(tk::Interp& tk, std::string button, std::string entry)
    : tk_(tk), button_(std::move(button)), entry_(std::move(entry)) {
  tk_.define("::czt::toggle_clipboard", [this](const std::vector<std::string>&) { toggle_clipboard(); });
}

void ClipboardWatch::toggle_clipboard() {
  on_ = !on_;
  if (on_) {
    tk_.call({button_, "configure", "-text", "クリップボード：ON", "-background", "lightgreen"});
    check_clipboard();
  } else {
    tk_.call({button_, "configure", "-text", "クリップボード：OFF", "-background", "lightgray"});
  }
}

void ClipboardWatch::check_clipboard() {
  if (!on_) return;
  try {
    const std::string copied(text::trim_white_space(tk_.call({"clipboard", "get", "-displayof", "."})));
    if (!copied.empty() && copied != last_clipboard_) {
      last_clipboard_ = copied;
      tk_.call({entry_, "delete", 0, "end"});
      tk_.call({entry_, "insert", 0, copied});
      if (take_hook_) take_hook_();
    }
  } catch (const tk::Error&) {
    // An empty clipboard or one without text: nothing to take over this time.
  }
  tk_.after(kCheckPeriodMs, [this] { check_clipboard(); });
}

}  // namespace clipboard
