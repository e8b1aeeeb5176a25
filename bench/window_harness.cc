#include "window_harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "reader/url.h"
#include "tls_server.h"

namespace czt_bench {

ServerProcess::ServerProcess(std::map<std::string, std::string> pages,
                             std::chrono::milliseconds close_idle_after) {
  int port_pipe[2], keep_pipe[2];
  if (pipe(port_pipe) != 0 || pipe(keep_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(port_pipe[0]);
    close(keep_pipe[1]);
    int status = 0;
    {
      czt_test::TlsServer server;
      if (close_idle_after.count() > 0) server.close_idle_after(close_idle_after);
      // Each page plainly and gzip-compressed (made once), as a real server does.
      std::map<std::string, std::pair<czt_test::Reply, czt_test::Reply>> replies;
      for (const auto& [query, html] : pages) {
        replies.emplace(query,
                        std::make_pair(czt_test::html_page(html), czt_test::gzip_html_page(html)));
      }
      server.set_default([replies](const czt_test::ReceivedRequest& req) {
        auto it = replies.find(req.query);
        if (it == replies.end()) return czt_test::respond(404, "Not Found", {}, "not found");
        const bool gzip = req.header("Accept-Encoding").find("gzip") != std::string::npos;
        return gzip ? it->second.second : it->second.first;
      });
      int port = server.port();
      if (write(port_pipe[1], &port, sizeof port) != sizeof port) status = 1;
      close(port_pipe[1]);
      char c;
      while (read(keep_pipe[0], &c, 1) > 0) {
      }
      server.stop();
    }
    _exit(status);
  }
  close(port_pipe[1]);
  close(keep_pipe[0]);
  keep_alive_fd_ = keep_pipe[1];
  if (read(port_pipe[0], &port_, sizeof port_) != sizeof port_) {
    close(port_pipe[0]);
    throw std::runtime_error("the server process did not start");
  }
  close(port_pipe[0]);
}

ServerProcess::~ServerProcess() {
  if (keep_alive_fd_ >= 0) close(keep_alive_fd_);
  if (pid_ > 0) {
    int status;
    waitpid(pid_, &status, 0);
  }
}

std::string ServerProcess::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string word_query(const std::string& word) {
  // The word page URL is kBaseUrl + "?slovo=" + encoded word; keep what follows "?".
  const std::string url = reader::word_page_url("/", word);
  return url.substr(url.find('?') + 1);
}

WindowHarness::WindowHarness(const std::string& base_url) {
  czt_test::unset_proxy_environment();
  tk_ = tk::Interp::create("czech-tables");
  reader::Site site;
  site.base_url = base_url;
  site.options.ca_file = czt_test::system_and_test_ca_file();
  window_ = std::make_unique<app::MainWindow>(*tk_, site);
  tk_->update();
}

WindowHarness::~WindowHarness() {
  dismissing_ = false;
  window_.reset();
  tk_.reset();
}

void WindowHarness::look_up(const std::string& word) {
  const char* entry = app::Widgets::kEntry;
  tk_->call({entry, "delete", 0, "end"});
  tk_->call({entry, "insert", 0, word});
  tk_->call({"focus", "-force", entry});
  tk_->call({"event", "generate", entry, "<KeyPress-Return>"});
  if (tk_->exists(entry)) tk_->call({"event", "generate", entry, "<KeyRelease-Return>"});
}

void WindowHarness::dismiss_dialogs() {
  if (dismissing_) return;
  dismissing_ = true;
  poll_dialogs();
}

void WindowHarness::poll_dialogs() {
  tk_->after(5, [this] {
    if (!dismissing_) return;
    const char* box = ".__tk__messagebox";
    if (tk_->exists(box) && tk_->call({"winfo", "ismapped", box}) == "1") {
      tk_->call({std::string(box) + ".ok", "invoke"});
      ++dialogs_dismissed_;
    }
    poll_dialogs();
  });
}

}  // namespace czt_bench
