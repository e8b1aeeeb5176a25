#include "app/dialogs.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/dialog_lines.h"

namespace app {
namespace {

// The box shows its text in TkCaptionFont where the toolkit draws it (X11) and in
// the system's message font, TkDefaultFont, where the system does (Windows); a line
// measured with the wider of the two fits in either.
constexpr const char* kMessageFonts[] = {"TkCaptionFont", "TkDefaultFont"};

// The width at which the toolkit's box wraps its text (its message's wrapLength).
constexpr const char* kMessageWidth = "3i";

// `text` broken into lines that fit in the box.
std::string message_lines(tk::Interp& tk, std::string_view text) {
  const int width = std::stoi(tk.call({"winfo", "pixels", ".", kMessageWidth}));
  auto measure = [&tk](std::string_view line) {
    int widest = 0;
    for (const char* font : kMessageFonts)
      widest =
          std::max(widest, std::stoi(tk.call({"font", "measure", font, "-displayof", ".", line})));
    return widest;
  };
  return break_dialog_lines(text, width, measure);
}

void show(tk::Interp& tk, const char* icon, std::string_view title, std::string_view text) {
  // A dialog that cannot be shown must not take the action down with it.
  std::string lines;
  try {
    lines = message_lines(tk, text);
  } catch (const std::exception&) {
    lines = text;  // the box's own wrapping is still readable
  }
  tk.try_call({"tk_messageBox", "-icon", icon, "-type", "ok", "-parent", ".", "-title", title,
               "-message", lines});
}

}  // namespace

void show_warning(tk::Interp& tk, std::string_view title, std::string_view text) {
  show(tk, "warning", title, text);
}
void show_info(tk::Interp& tk, std::string_view title, std::string_view text) {
  show(tk, "info", title, text);
}
void show_error(tk::Interp& tk, std::string_view title, std::string_view text) {
  show(tk, "error", title, text);
}

}  // namespace app
