// Shared parts of the window benchmarks: the fixture pages served over loopback
// HTTPS from a child process, the real main window built as the program builds it,
// a Return key press as the window system delivers it, and automatic dismissal of
// the modal dialogs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "tk/interp.h"

namespace czt_bench {

// A loopback HTTPS server (the tests' TlsServer) running in a child process, so that
// its threads, buffers and CPU time never count in the window process's figures.
// Answers a request by its query string ("slovo=n%C3%A9st") from `pages` (UTF-8 HTML
// as text/html; charset=utf-8, gzip-compressed when the request accepts gzip),
// anything else with 404 Not Found.
// With `close_idle_after`, a connection that waits that long for its next request is
// closed, as web servers do.
// Must be constructed before the process starts threads or opens the display.
class ServerProcess {
 public:
  explicit ServerProcess(std::map<std::string, std::string> pages,
                         std::chrono::milliseconds close_idle_after = std::chrono::milliseconds(0));
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::string base_url() const;
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int keep_alive_fd_ = -1;  // the child exits when this pipe closes
  int port_ = 0;
};

// The query string of the word page of `word`.
std::string word_query(const std::string& word);

// The real window against the server, in a fresh interpreter.
class WindowHarness {
 public:
  explicit WindowHarness(const std::string& base_url);
  ~WindowHarness();

  tk::Interp& tk() { return *tk_; }
  app::MainWindow& window() { return *window_; }

  // Types `word` into the word field and presses Return there; returns when the
  // lookup's handler has finished (event generate runs the bindings at once).
  void look_up(const std::string& word);
  // Draws whatever is still pending.
  void settle() { tk_->update_idletasks(); }
  // Runs every pending event, as the program's event loop does between two key
  // presses. Call it outside the timed part: without it the window events of every
  // earlier lookup stay queued, and each `update idletasks` of a later lookup walks
  // them all (a lookup took twice as long after 80 of them).
  void run_pending_events() { tk_->update(); }

  // While on, a timer presses OK on any message box within a few milliseconds.
  void dismiss_dialogs();
  int dialogs_dismissed() const { return dialogs_dismissed_; }

 private:
  void poll_dialogs();
  std::unique_ptr<tk::Interp> tk_;
  std::unique_ptr<app::MainWindow> window_;
  bool dismissing_ = false;
  int dialogs_dismissed_ = 0;
};

}  // namespace czt_bench
