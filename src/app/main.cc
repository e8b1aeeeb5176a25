// チェコ語変化表: looks up a Czech word on the reference site and shows its
// declension or conjugation table with Japanese glosses.
#include <cstdio>
#include <memory>

#include "app/main_window.h"

int main() {
  std::unique_ptr<tk::Interp> tk;
  try {
    tk = tk::Interp::create("czech-tables");
  } catch (const tk::Error& e) {
    std::fprintf(stderr, "ウィンドウを開けません: %s\n", e.what());
    return 1;
  }

  std::string why;
  if (!app::components_ready(&why)) {
    app::show_startup_error(*tk, why);
    return 2;
  }

  std::unique_ptr<app::MainWindow> window;
  try {
    window = std::make_unique<app::MainWindow>(*tk, reader::Site{});
  } catch (const reader::FetchError& e) {
    app::show_startup_error(*tk, "HTTPクライアントを使えません (" + e.detail() + ")");
    return 2;
  }
  tk->main_loop();
  return 0;
}
