#include <stdexcept>

#include "app/dialogs.h"
#include "app/install_advice.h"
#include "app/main_window.h"
#include "reader/http_request.h"
#include "reader/page_document.h"

namespace app {

void check_components() {
  reader::check_http_client();
  const auto page = reader::PageDocument::parse("<table><tr><td>1. pád</td></tr></table>");
  if (page.root().find_all("td").size() != 1)
    throw std::runtime_error("libxml2 reads no table cell");
}

void show_startup_error(tk::Interp& tk, const std::string& why) {
  tk.try_call({"wm", "withdraw", "."});
  show_error(tk, "起動エラー",
             "必要なモジュールが見つかりません: " + why + "\n\n" + std::string(install_advice()));
}

void look_up_at_start(tk::Interp& tk, MainWindow& window, const std::string& word) {
  try {
    tk.update();  // the window shows before the lookup makes it wait
    window.look_up(word);
  } catch (const std::exception&) {
    // Deliberately ignored: the lookup shows its own failures, so what reaches here is
    // the window going away under it (closed while it opened).
  }
}

}  // namespace app
