#include "clipboard/clipboard_text.h"

namespace clipboard {

std::optional<std::string> clipboard_text(tk::Interp& tk, const std::string& window) {
  for (const char* type : {"UTF8_STRING", "STRING"}) {
    try {
      return tk.call(
          {"selection", "get", "-displayof", window, "-selection", "CLIPBOARD", "-type", type});
    } catch (const tk::Error&) {
      // Not offered in this form: the next one is tried.
    }
  }
  return std::nullopt;
}

}  // namespace clipboard
