// A window as a learner's is before the next word, for the tests of the connection
// warmed before a lookup (on Linux and under Wine): no sign of a coming lookup has
// reached it, and its client holds no connection.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "window_driver.h"

namespace czt_test {

// The pointer to the screen's far corner, away from where windows appear: a window
// that appears under the pointer has had its sign already. Done before a test builds
// its first window too, whose warm-up would otherwise reach the test's server
// wherever an earlier test left the pointer.
inline void move_pointer_away(tk::Interp& tk) {
  const int right = std::stoi(tk.call({"winfo", "screenwidth", "."})) - 1;
  const int bottom = std::stoi(tk.call({"winfo", "screenheight", "."})) - 1;
  tk.call({"event", "generate", ".", "<Motion>", "-warp", 1, "-x", right, "-y", bottom});
  pump_until(tk, Clock::now() + std::chrono::milliseconds(100));
}

// The pointer away from the window, a window (with its client) built after that for
// the site at `base_url`, the focus in the word field, no connection kept. The focus
// moves in unseen (it is a sign itself): a probe tag stands in for the signs until
// the focus event has come.
inline void settle_window(WindowDriver& t, const std::string& base_url) {
  tk::Interp& tk = *t.tk;
  move_pointer_away(tk);
  t.rebuild_window(base_url);
  const std::vector<std::string> tags = tk.call_list({"bindtags", app::Widgets::kEntry});
  tk.set_var("::czt_test_focused", "0");
  tk.call({"bind", "CztTestFocusProbe", "<FocusIn>", "set ::czt_test_focused 1"});
  std::vector<std::string> probing = tags;
  probing.front() = "CztTestFocusProbe";  // in place of the signs' tag
  tk.call({"bindtags", app::Widgets::kEntry, tk::Arg::list(probing)});
  tk.call({"focus", "-force", app::Widgets::kEntry});
  pump_while_not(
      tk, [&tk] { return tk.get_var("::czt_test_focused") == "1"; },
      std::chrono::milliseconds(3000));
  t.pump(50);
  tk.call({"bindtags", app::Widgets::kEntry, tk::Arg::list(tags)});
}

}  // namespace czt_test
