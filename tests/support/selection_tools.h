// Tools for the selection and clipboard window tests on X: the double-click and
// Ctrl+C of window_events.h, the system clipboard read by a separate program while
// the window serves it, and another program that offers text on the clipboard the
// way a user's other application would.
//
// All waiting runs the toolkit's event loop, so the window keeps answering
// selection requests and its timers keep running.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "event_loop.h"
#include "tk/interp.h"
#include "window_events.h"

extern char** environ;

namespace czt_test {

using std::chrono::milliseconds;

struct ClipboardRead {
  bool ok = false;  // xclip found an owner that gave text
  std::string data;
};

// Reads the CLIPBOARD selection as UTF-8 text with xclip, a separate X client. The
// event loop runs meanwhile, so that this window can answer when it is the owner.
inline ClipboardRead read_system_clipboard(tk::Interp& tk) {
  std::atomic<bool> finished{false};
  ClipboardRead result;
  std::thread reader([&] {
    if (FILE* f =
            popen("timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null", "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) result.data.append(buf, n);
      int status = pclose(f);
      result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    finished = true;
  });
  pump_while_not(
      tk, [&] { return finished.load(); }, milliseconds(8000));
  reader.join();
  return result;
}

// Other programs that own the clipboard: each offer starts `xclip -quiet` in the
// foreground, which serves the data until another client takes the clipboard
// over. Every process started here is stopped by its id and reaped at the end.
class ForeignClipboard {
 public:
  explicit ForeignClipboard(tk::Interp& tk) : tk_(tk) {}
  ~ForeignClipboard() { stop_all(); }
  ForeignClipboard(const ForeignClipboard&) = delete;
  ForeignClipboard& operator=(const ForeignClipboard&) = delete;

  // Puts `data` on the clipboard as UTF-8 text and waits until xclip owns it.
  void offer(const std::string& data) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{"xclip",     "-quiet", "-selection",
                                  "clipboard", "-t",     "UTF8_STRING"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
      close(fds[1]);
      throw std::runtime_error("cannot start xclip (is it installed?)");
    }
    pids_.push_back(pid);
    size_t off = 0;
    while (off < data.size()) {
      ssize_t n = write(fds[1], data.data() + off, data.size() - off);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
    close(fds[1]);
    bool owned = pump_while_not(
        tk_, [&] { return read_system_clipboard(tk_).data == data; }, milliseconds(5000));
    if (!owned) throw std::runtime_error("xclip did not take the clipboard over");
  }

  // Stops every xclip started here; the clipboard then has no owner (unless this
  // window took it over in between).
  void stop_all() {
    for (pid_t pid : pids_) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    pids_.clear();
  }

 private:
  tk::Interp& tk_;
  std::vector<pid_t> pids_;
};

}  // namespace czt_test
