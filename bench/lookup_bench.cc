// One lookup end to end: from the Return key in the word field to the last cell
// drawn, against a loopback HTTPS server that serves the 70 KB word page, measured
// alternately with the floor: a bare wish script that draws the same 30 cells with
// one `update idletasks` each (lookup_reference.tcl), plus one warm fetch of the page
// by a bare libcurl handle. The window's client is warm too (a repeated lookup), and
// both trust the system CA bundle plus the test CA.
//
//   lookup_bench [--rounds N] [--quick] [--json] [--wish PROGRAM] [--reference SCRIPT]
//
// Needs a display (run it under Xvfb). Both sides destroy the previous 30 cells
// before drawing the new ones, as a repeated lookup does.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "bench_stats.h"
#include "fixture_pages.h"
#include "reader/site_reader.h"
#include "tls_server.h"
#include "window_harness.h"

extern char** environ;

namespace {

using czt_bench::Clock;
using czt_bench::median;
using czt_bench::ms_since;

[[noreturn]] void fail(const std::string& why) { czt_bench::fail("lookup_bench", why); }

// The reference script in a wish process, driven over its standard input and output.
class Reference {
 public:
  Reference(const std::string& wish, const std::string& script, const std::string& cells_file) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) fail("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::vector<char*> argv = {const_cast<char*>(wish.c_str()), const_cast<char*>(script.c_str()),
                               const_cast<char*>(cells_file.c_str()), nullptr};
    if (posix_spawnp(&pid_, wish.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      fail("cannot start " + wish);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    in_ = fdopen(to_child[1], "w");
    out_ = fdopen(from_child[0], "r");
  }
  ~Reference() {
    std::fclose(in_);
    std::fclose(out_);
    int status;
    waitpid(pid_, &status, 0);
  }
  // One drawing of the 30 cells; milliseconds as the script measured them.
  double run() {
    std::fputs("run\n", in_);
    std::fflush(in_);
    char line[64];
    if (std::fgets(line, sizeof line, out_) == nullptr) fail("the reference script ended early");
    return std::atof(line) / 1000.0;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// The fetch floor: a bare libcurl handle kept warm between fetches of the same URL,
// with the same trust store and Accept-Encoding as the program, and nothing else.
class WarmFetch {
 public:
  WarmFetch(const std::string& url, const std::string& ca_file) : handle_(curl_easy_init()) {
    if (!handle_) fail("curl_easy_init failed");
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_CAINFO, ca_file.c_str());
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &WarmFetch::on_body);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
    run();  // connects: later runs are warm
  }
  ~WarmFetch() { curl_easy_cleanup(handle_); }
  double run() {
    body_.clear();
    auto t0 = Clock::now();
    if (curl_easy_perform(handle_) != CURLE_OK || body_.empty()) fail("the warm fetch failed");
    return ms_since(t0);
  }

 private:
  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
  }
  CURL* handle_;
  std::string body_;
};

// Writes the cells the window shows as Tcl lists: row column width text {ranges}.
void write_cells(czt_bench::WindowHarness& h, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  auto& grid = h.window().grid();
  for (const std::string& cell : grid.cells()) {
    auto info = h.tk().call_list({"grid", "info", cell});
    std::string row, col;
    for (size_t i = 0; i + 1 < info.size(); i += 2) {
      if (info[i] == "-row") row = info[i + 1];
      if (info[i] == "-column") col = info[i + 1];
    }
    std::string text = h.tk().call({cell, "get", "1.0", "end-1c"});
    auto ranges = h.tk().call_list({cell, "tag", "ranges", "queryhl"});
    int width = grid.column_widths()[std::stoi(col)];
    out << h.tk().call({"list", row, col, width, text, tk::Arg::list(ranges)}) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 40;
  bool json = false;
  std::string wish = "wish8.6";
  std::string script = CZT_BENCH_DIR "/lookup_reference.tcl";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (a == "--quick") {
      rounds = 2;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--wish" && i + 1 < argc) {
      wish = argv[++i];
    } else if (a == "--reference" && i + 1 < argc) {
      script = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--rounds N] [--quick] [--json] [--wish PROGRAM] [--reference SCRIPT]\n",
          argv[0]);
      return 2;
    }
  }
  const std::string word = czt_bench::kVerbWord;
  czt_bench::ServerProcess server(std::map<std::string, std::string>{
      {czt_bench::word_query(word), czt_bench::verb_word_page()}});
  czt_bench::WindowHarness h(server.base_url());

  // Warm-up, and the cells the reference will draw.
  for (int i = 0; i < 3; ++i) {
    h.look_up(word);
    h.settle();
    h.run_pending_events();
  }
  if (h.window().grid().cells().size() != 30) fail("the lookup did not draw 30 cells");
  char cells_file[] = "/tmp/czt-lookup-cells-XXXXXX";
  int fd = mkstemp(cells_file);
  if (fd < 0) fail("mkstemp failed");
  close(fd);
  write_cells(h, cells_file);
  Reference reference(wish, script, cells_file);
  reference.run();  // its warm-up

  reader::RequestOptions options;
  options.ca_file = czt_test::system_and_test_ca_file();
  reader::SiteReader site_reader(reader::Site{server.base_url(), options});
  site_reader.look_up(word);  // its connection and trust store, as the window's are
  WarmFetch warm(reader::word_page_url(server.base_url(), word), options.ca_file);

  std::vector<double> ours, floor, fetch, warm_fetch;
  for (int r = 0; r < rounds; ++r) {
    auto ours_once = [&] {
      auto t0 = Clock::now();
      h.look_up(word);
      h.settle();
      ours.push_back(ms_since(t0));
      if (h.window().grid().cells().size() != 30) fail("a lookup did not draw 30 cells");
      h.run_pending_events();
    };
    if (r % 2 == 0) {
      ours_once();
      floor.push_back(reference.run());
    } else {
      floor.push_back(reference.run());
      ours_once();
    }
    warm_fetch.push_back(warm.run());
    // The request and page read alone, for the breakdown (not part of the ratio).
    auto t0 = Clock::now();
    site_reader.look_up(word);
    fetch.push_back(ms_since(t0));
  }
  std::remove(cells_file);

  // The reference: the toolkit's own drawing of the same cells plus one warm fetch.
  const double o = median(ours), f = median(floor), w = median(warm_fetch), q = median(fetch);
  if (json) {
    std::printf(
        "{\"rounds\": %d, \"lookup_ms\": %.3f, \"drawing_ms\": %.3f, \"warm_fetch_ms\": %.3f, "
        "\"reference_ms\": %.3f, \"ratio\": %.4f, \"fetch_parse_ms\": %.3f}\n",
        rounds, o, f, w, f + w, o / (f + w), q);
  } else {
    std::printf("lookup (Return to last cell drawn): %.2f ms median over %d rounds\n", o, rounds);
    std::printf("wish floor (30 cells, update idletasks each): %.2f ms median\n", f);
    std::printf("warm fetch (bare libcurl, kept connection): %.2f ms median\n", w);
    std::printf(
        "ratio against drawing + warm fetch: %.3f (target <= 1.15); request + page read alone: "
        "%.2f ms\n",
        o / (f + w), q);
  }
  return 0;
}
