// The window driver (window_driver.h) against a loopback HTTPS server of its own,
// which each test scripts.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "reader/url.h"
#include "tls_server.h"
#include "window_driver.h"

namespace czt_test {

class WindowTest : public WindowDriver {
 public:
  void SetUp() override {
    unset_proxy_environment();
    server = std::make_unique<TlsServer>();
    open_window(server->base_url());
  }

  void TearDown() override {
    WindowDriver::TearDown();
    server.reset();
  }

  // Serves `html` (UTF-8) as the answer to every request.
  void serve(const std::string& html) { server->set_default(html_page(html)); }

  // Serves the word page of each word as its fixture page; any other request gets
  // no_table.html.
  void serve_words(const std::map<std::string, std::string>& fixtures) {
    std::map<std::string, std::string> by_query;
    for (const auto& [word, fixture] : fixtures)
      by_query[reader::word_page_url("", word).substr(1)] = read_fixture(fixture);
    server->set_default([by_query = std::move(by_query)](const ReceivedRequest& req) {
      auto it = by_query.find(req.query);
      return html_page(it != by_query.end() ? it->second : read_fixture("no_table.html"));
    });
  }

  std::unique_ptr<TlsServer> server;
};

}  // namespace czt_test
