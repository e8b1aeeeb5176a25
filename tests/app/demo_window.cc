// The real main window wired to a loopback HTTPS server that serves the test
// fixture pages, for looking at the program by hand (and for screenshots) on a
// machine without internet access. Words: žena, nést; anything else finds nothing.
#include <cstdio>
#include <map>

#include "app/main_window.h"
#include "tls_server.h"

namespace {

std::string read_file(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

}  // namespace

int main() {
  czt_test::unset_proxy_environment();
  czt_test::TlsServer server;
  const std::string dir = CZT_TEST_DATA_DIR "/";
  const std::map<std::string, std::string> pages = {
      {"slovo=%C5%BEena", "noun_zena.html"},
      {"slovo=n%C3%A9st", "verb_nest.html"},
  };
  server.set_default([&](const czt_test::ReceivedRequest& req) {
    auto it = pages.find(req.query);
    return czt_test::html_page(read_file(dir + (it != pages.end() ? it->second : "no_table.html")));
  });

  auto tk = tk::Interp::create("czech-tables");
  reader::Site site;
  site.base_url = server.base_url();
  site.options.ca_file = czt_test::test_ca_file();
  app::MainWindow window(*tk, site);
  tk->main_loop();
  return 0;
}
