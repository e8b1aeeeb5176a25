// Lookups as a learner makes them, over an imitated long-distance link: the real
// window, each word typed key by key through the window's own events (Ctrl+L, the
// letters 120 ms apart, Return), then the table read for 8 s before the next word,
// against a server that closes connections idle for 5 s (as common web servers do).
// A lookup is timed from the Return key to its table drawn; the figure is
// (time over the relay - the same lookup on the direct loopback) / round trip: the
// round trips the link adds. The first word is typed right after start-up.
//
//   person_bench [--rtt MS]... [--words N] [--read-ms MS] [--key-ms MS] [--json]
//
// Needs a display (run it under Xvfb). The server runs in a child process; the
// window trusts the system CA bundle plus the test CA.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "event_loop.h"
#include "fixture_pages.h"
#include "link_relay.h"
#include "window_harness.h"

namespace {

using czt_bench::Clock;
using czt_bench::median;
using czt_bench::ms_since;

[[noreturn]] void fail(const std::string& why) { czt_bench::fail("person_bench", why); }

// Words typed with plain letters; each is answered with the 70 KB verb page.
const std::vector<std::string> kWords = {"nesu", "neses", "nese", "neseme", "nesete", "nesou", "nesl", "nesla"};

struct Lookup {
  double ms = 0;           // Return to the table drawn
  size_t connections = 0;  // opened from Ctrl+L to the table drawn
};

void press(tk::Interp& tk, const std::string& widget, const std::string& event) {
  tk.call({"event", "generate", widget, event});
}

// One word as a person types it: Ctrl+L, the letters `key_ms` apart (the event loop
// runs in between, as it does while a person types), Return.
Lookup type_and_look_up(czt_bench::WindowHarness& h, const std::string& word, int key_ms,
                        const czt_test::LinkRelay* relay) {
  tk::Interp& tk = h.tk();
  const std::string entry = app::Widgets::kEntry;
  const size_t connections_before = relay ? relay->connection_count() : 0;
  press(tk, entry, "<Control-KeyPress-l>");
  press(tk, entry, "<Control-KeyRelease-l>");
  for (char c : word) {
    czt_test::pump_until(tk, Clock::now() + std::chrono::milliseconds(key_ms));
    tk.call({"event", "generate", entry, "<KeyPress>", "-keysym", std::string(1, c)});
    tk.call({"event", "generate", entry, "<KeyRelease>", "-keysym", std::string(1, c)});
  }
  czt_test::pump_until(tk, Clock::now() + std::chrono::milliseconds(key_ms));
  if (tk.call({entry, "get"}) != word) fail("the word field holds \"" + tk.call({entry, "get"}) + "\", not " + word);
  Lookup out;
  const auto t0 = Clock::now();
  press(tk, entry, "<KeyPress-Return>");
  h.settle();
  out.ms = ms_since(t0);
  press(tk, entry, "<KeyRelease-Return>");
  if (h.window().grid().cells().empty()) fail("no table for " + word);
  out.connections = relay ? relay->connection_count() - connections_before : 0;
  return out;
}

// A fresh window (a new run of the program) looking up `words` words, reading each
// table for `read_ms`.
std::vector<Lookup> person(const std::string& base_url, const czt_test::LinkRelay* relay, int words, int read_ms,
                           int key_ms) {
  czt_bench::WindowHarness h(base_url);
  h.dismiss_dialogs();
  h.tk().call({"focus", "-force", app::Widgets::kEntry});
  std::vector<Lookup> out;
  for (int i = 0; i < words; ++i) {
    out.push_back(type_and_look_up(h, kWords[static_cast<size_t>(i) % kWords.size()], key_ms, relay));
    czt_test::pump_until(h.tk(), Clock::now() + std::chrono::milliseconds(read_ms));
  }
  if (h.dialogs_dismissed() != 0) fail("a lookup ended in a dialog");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> rtts;
  int words = 5, read_ms = 8000, key_ms = 120;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rtt" && i + 1 < argc) {
      rtts.push_back(std::atoi(argv[++i]));
    } else if (a == "--words" && i + 1 < argc) {
      words = std::atoi(argv[++i]);
    } else if (a == "--read-ms" && i + 1 < argc) {
      read_ms = std::atoi(argv[++i]);
    } else if (a == "--key-ms" && i + 1 < argc) {
      key_ms = std::atoi(argv[++i]);
    } else if (a == "--json") {
      json = true;
    } else {
      std::fprintf(stderr, "usage: %s [--rtt MS]... [--words N] [--read-ms MS] [--key-ms MS] [--json]\n", argv[0]);
      return 2;
    }
  }
  if (rtts.empty()) rtts = {100, 280};
  if (words < 2 || read_ms < 0 || key_ms < 1) fail("need two words at least");
  std::map<std::string, std::string> pages;
  const std::string page = czt_bench::verb_word_page();
  for (const std::string& w : kWords) pages[czt_bench::word_query(w)] = page;
  czt_bench::ServerProcess server(pages, std::chrono::milliseconds(5000));

  // The same lookups on the direct loopback: what parsing and drawing cost.
  const std::vector<Lookup> direct = person(server.base_url(), nullptr, words, 1000, key_ms);
  std::vector<double> direct_ms;
  for (const Lookup& l : direct) direct_ms.push_back(l.ms);
  const double floor_ms = median(direct_ms);

  if (!json) {
    std::printf("person: %d words typed %d ms a key after Ctrl+L, each table read %d ms; server closes idle "
                "connections after 5 s; direct loopback lookup %.1f ms\n",
                words, key_ms, read_ms, floor_ms);
  } else {
    std::printf("[");
  }
  for (size_t r = 0; r < rtts.size(); ++r) {
    czt_test::LinkRelay relay(static_cast<uint16_t>(server.port()), std::chrono::milliseconds(rtts[r]));
    const std::vector<Lookup> link = person(relay.base_url(), &relay, words, read_ms, key_ms);
    std::vector<double> added, later;
    size_t connections = 0;
    for (size_t i = 0; i < link.size(); ++i) {
      added.push_back((link[i].ms - floor_ms) / rtts[r]);
      if (i > 0) later.push_back(added.back());
      connections += link[i].connections;
    }
    const double lo = *std::min_element(later.begin(), later.end());
    const double hi = *std::max_element(later.begin(), later.end());
    if (json) {
      std::printf("%s{\"rtt_ms\": %d, \"words\": %d, \"first_rtt\": %.3f, \"later_median_rtt\": %.3f, "
                  "\"later_min_rtt\": %.3f, \"later_max_rtt\": %.3f, \"connections\": %zu}",
                  r ? ", " : "", rtts[r], words, added[0], median(later), lo, hi, connections);
    } else {
      std::printf("RTT %d ms: first word %.2f RTT; later words %.2f-%.2f RTT (median %.2f); %zu connections for "
                  "%d lookups\n",
                  rtts[r], added[0], lo, hi, median(later), connections, words);
    }
  }
  if (json) std::printf("]\n");
  return 0;
}
