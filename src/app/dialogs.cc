#include "app/dialogs.h"

namespace app {
namespace {

void show(tk::Interp& tk, const char* icon, std::string_view title, std::string_view text) {
  // A dialog that cannot be shown must not take the action down with it.
  tk.try_call({"tk_messageBox", "-icon", icon, "-type", "ok", "-parent", ".", "-title", title, "-message", text});
}

}  // namespace

void show_warning(tk::Interp& tk, std::string_view title, std::string_view text) { show(tk, "warning", title, text); }
void show_info(tk::Interp& tk, std::string_view title, std::string_view text) { show(tk, "info", title, text); }
void show_error(tk::Interp& tk, std::string_view title, std::string_view text) { show(tk, "error", title, text); }

}  // namespace app
