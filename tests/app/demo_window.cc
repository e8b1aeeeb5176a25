// The real main window wired to a loopback HTTPS server that serves the test
// fixture pages, for looking at the program by hand (and for screenshots) on a
// machine without internet access. Words: žena, nést, potok, potoka, potoky, patří,
// patřit, mladý, mladým, jet (homonym candidates whose entries have tables), and
// velky, answered with another entry's table (mladý's); anything else finds nothing.
#include <map>

#include "app/main_window.h"
#include "notebook/notebook_path.h"
#include "reader/url.h"
#include "test_helpers.h"
#include "tls_server.h"

int main() {
  czt_test::unset_proxy_environment();
  czt_test::TlsServer server;
  std::map<std::string, std::string> pages = {
      {"slovo=%C5%BEena", "noun_zena.html"},
      {"slovo=n%C3%A9st", "verb_nest.html"},
      {"slovo=jet", "homonyms_jet.html"},
      {"id=101&dotaz=jet&ascii=0", "entry_jet_ride.html"},
      {"id=102&dotaz=jet%20se&ascii=0", "entry_jet_plane.html"},
      {"id=103&dotaz=j%C3%ADt&ascii=0", "entry_jet_ride.html"},
      {"id=106&dotaz=jet&ascii=0", "entry_jet_plane.html"},
  };
  for (const char* word : {"potok", "potoka", "potoky"})
    pages[reader::word_page_url("", word).substr(1)] = "noun_potok.html";
  for (const char* word : {"patří", "patřit"})
    pages[reader::word_page_url("", word).substr(1)] = "verb_patrit.html";
  for (const char* word : {"mladý", "mladým", "velky"})
    pages[reader::word_page_url("", word).substr(1)] = "adjective_mlady.html";
  server.set_default([&](const czt_test::ReceivedRequest& req) {
    auto it = pages.find(req.query);
    return czt_test::html_page(
        czt_test::read_fixture(it != pages.end() ? it->second : "no_table.html"));
  });

  auto tk = tk::Interp::create("czech-tables");
  reader::Site site;
  site.base_url = server.base_url();
  site.options.ca_file = czt_test::test_ca_file();
  // The notebook of the user running it (XDG_DATA_HOME chooses another).
  app::MainWindow window(*tk, site, files::dictionary_folder(), files::meaning_folder(),
                         notebook::default_notebook_path());
  tk->main_loop();
  return 0;
}
