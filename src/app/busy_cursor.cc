#include "app/busy_cursor.h"

namespace app {

BusyCursor::BusyCursor(tk::Interp& tk, std::string window) : tk_(tk), window_(std::move(window)) {
  // `tk busy` lays an input-only window with the watch over the whole window, so
  // the children's own cursors need no change. A window that cannot take it still
  // looks the word up.
  held_ = tk_.try_call({"tk", "busy", "hold", window_, "-cursor", "watch"});
  if (held_) tk_.flush_display();
}

void BusyCursor::release() noexcept {
  if (!held_) return;
  held_ = false;
  tk_.try_call({"tk", "busy", "forget", window_});
}

}  // namespace app
