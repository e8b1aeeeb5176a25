// Lookups as a learner makes them, over an imitated long-distance link: the real
// window, each word typed key by key through the window's own events (Ctrl+L, the
// letters 120 ms apart, Return), then the table read for 8 s before the next word,
// against a server that closes connections idle for 5 s (as common web servers do).
// A lookup is timed from the Return key to its table drawn; the figure is
// (time over the relay - the same lookup on the direct loopback) / round trip: the
// round trips the link adds. The first word is typed right after start-up.
//
//   person_bench [--rtt MS]... [--server h2|http1|loopback]... [--words N] [--read-ms MS]
//                [--key-ms MS] [--faults] [--json]
//
// The servers: nginx offering h2 (and http/1.1), nginx offering http/1.1 only (both
// from a configuration under the build folder, keepalive_timeout 5s), or the tests'
// loopback server in a child process; nginx in both modes by default. --faults adds
// the warm-up's fault cases against the loopback server: a server that ignores the
// HEAD, and one whose HEAD answer trickles, each with Return 0.2 s and 3 s after the
// warm-up began (the figure: Return to the table).
//
// Needs a display (run it under Xvfb). The window trusts the system CA bundle plus
// the test CA.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "event_loop.h"
#include "fixture_pages.h"
#include "link_relay.h"
#include "nginx_site.h"
#include "tls_server.h"
#include "window_harness.h"

namespace {

using czt_bench::Clock;
using czt_bench::median;
using czt_bench::ms_since;

[[noreturn]] void fail(const std::string& why) { czt_bench::fail("person_bench", why); }

// Words typed with plain letters; each is answered with the 70 KB verb page.
// Four to six letters, as most looked-up forms are.
const std::vector<std::string> kWords = {"nesu",   "neses", "nese", "neseme",
                                         "nesete", "nesou", "nesl", "nesla"};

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
  if (tk.call({entry, "get"}) != word)
    fail("the word field holds \"" + tk.call({entry, "get"}) + "\", not " + word);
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
std::vector<Lookup> person(const std::string& base_url, const czt_test::LinkRelay* relay, int words,
                           int read_ms, int key_ms) {
  czt_bench::WindowHarness h(base_url);
  h.dismiss_dialogs();
  h.tk().call({"focus", "-force", app::Widgets::kEntry});
  std::vector<Lookup> out;
  for (int i = 0; i < words; ++i) {
    out.push_back(
        type_and_look_up(h, kWords[static_cast<size_t>(i) % kWords.size()], key_ms, relay));
    czt_test::pump_until(h.tk(), Clock::now() + std::chrono::milliseconds(read_ms));
  }
  if (h.dialogs_dismissed() != 0) fail("a lookup ended in a dialog");
  return out;
}

// Return `return_after_ms` after a sign (Ctrl+L) began a warm-up that the server does
// not answer in time; the word is put into the field without key events.
double fault_lookup(const std::string& base_url, const std::string& word, int return_after_ms) {
  czt_bench::WindowHarness h(base_url);
  h.dismiss_dialogs();
  tk::Interp& tk = h.tk();
  const std::string entry = app::Widgets::kEntry;
  tk.call({"focus", "-force", entry});
  czt_test::pump_until(tk, Clock::now() + std::chrono::milliseconds(300));
  const auto sign = Clock::now();
  press(tk, entry, "<Control-KeyPress-l>");
  press(tk, entry, "<Control-KeyRelease-l>");
  tk.call({entry, "delete", "0", "end"});
  tk.call({entry, "insert", "end", word});
  czt_test::pump_until(tk, sign + std::chrono::milliseconds(return_after_ms));
  const auto t0 = Clock::now();
  press(tk, entry, "<KeyPress-Return>");
  h.settle();
  const double ms = ms_since(t0);
  press(tk, entry, "<KeyRelease-Return>");
  if (h.window().grid().cells().empty() || h.dialogs_dismissed() != 0)
    fail("the fault case's lookup failed");
  return ms;
}

czt_test::Reply trickling_head() {
  czt_test::Reply r;
  r.send("HTTP/1.1 200 OK\r\n");
  for (int i = 0; i < 60; ++i)
    r.sleep(std::chrono::milliseconds(500)).send("X-Line: " + std::to_string(i) + "\r\n");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> rtts;
  int words = 5, read_ms = 8000, key_ms = 120;
  bool json = false, faults = false;
  std::vector<std::string> servers;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rtt" && i + 1 < argc) {
      rtts.push_back(std::atoi(argv[++i]));
    } else if (a == "--server" && i + 1 < argc) {
      servers.push_back(argv[++i]);
    } else if (a == "--faults") {
      faults = true;
    } else if (a == "--words" && i + 1 < argc) {
      words = std::atoi(argv[++i]);
    } else if (a == "--read-ms" && i + 1 < argc) {
      read_ms = std::atoi(argv[++i]);
    } else if (a == "--key-ms" && i + 1 < argc) {
      key_ms = std::atoi(argv[++i]);
    } else if (a == "--json") {
      json = true;
    } else {
      std::fprintf(
          stderr,
          "usage: %s [--rtt MS]... [--server h2|http1|loopback]... [--words N] [--read-ms MS] "
          "[--key-ms MS] [--faults] [--json]\n",
          argv[0]);
      return 2;
    }
  }
  if (rtts.empty()) rtts = {100, 280};
  if (servers.empty()) servers = {"h2", "http1"};
  if (words < 2 || read_ms < 0 || key_ms < 1) fail("need two words at least");
  std::map<std::string, std::string> pages;
  const std::string page = czt_bench::verb_word_page();
  for (const std::string& w : kWords) pages[czt_bench::word_query(w)] = page;

  if (json) std::printf("[");
  bool first_row = true;
  for (const std::string& server_name : servers) {
    std::unique_ptr<czt_bench::ServerProcess> loopback;
    std::unique_ptr<czt_test::NginxSite> nginx;
    int port = 0;
    std::string direct_url;
    if (server_name == "loopback") {
      loopback = std::make_unique<czt_bench::ServerProcess>(pages, std::chrono::milliseconds(5000));
      port = loopback->port();
      direct_url = loopback->base_url();
    } else if (server_name == "h2" || server_name == "http1") {
      czt_test::NginxConfig config;
      config.protocols = server_name == "h2" ? czt_test::NginxProtocols::kHttp2Offered
                                             : czt_test::NginxProtocols::kHttp1Only;
      config.pages = pages;
      nginx = std::make_unique<czt_test::NginxSite>(config);
      port = nginx->port();
      direct_url = nginx->base_url();
    } else {
      fail("unknown server " + server_name);
    }

    // The same lookups on the direct loopback: what parsing and drawing cost.
    const std::vector<Lookup> direct = person(direct_url, nullptr, words, 1000, key_ms);
    std::vector<double> direct_ms;
    for (const Lookup& l : direct) direct_ms.push_back(l.ms);
    const double floor_ms = median(direct_ms);

    // The first lookup of a fresh window against the later ones, on the loopback: what
    // a lookup pays for anything it starts itself (nothing should be left to start).
    const std::vector<double> direct_later(direct_ms.begin() + (direct_ms.empty() ? 0 : 1),
                                           direct_ms.end());
    const double first_ms = direct_ms.empty() ? 0 : direct_ms.front();
    const double later_ms = median(direct_later);
    if (!json) {
      std::printf(
          "person, server %s: %d words typed %d ms a key after Ctrl+L, each table read %d ms; "
          "server "
          "closes idle connections after 5 s; direct loopback lookup %.1f ms\n"
          "  direct loopback: first lookup %.1f ms, later ones %.1f ms (median; %.2f times)\n",
          server_name.c_str(), words, key_ms, read_ms, floor_ms, first_ms, later_ms,
          later_ms > 0 ? first_ms / later_ms : 0.0);
    }
    for (size_t r = 0; r < rtts.size(); ++r) {
      czt_test::LinkRelay relay(static_cast<uint16_t>(port), std::chrono::milliseconds(rtts[r]));
      const std::vector<Lookup> link = person(relay.base_url(), &relay, words, read_ms, key_ms);
      std::vector<double> added, later;
      size_t connections = 0, most_per_lookup = 0;
      for (size_t i = 0; i < link.size(); ++i) {
        added.push_back((link[i].ms - floor_ms) / rtts[r]);
        if (i > 0) later.push_back(added.back());
        connections += link[i].connections;
        most_per_lookup = std::max(most_per_lookup, link[i].connections);
      }
      const double lo = *std::min_element(later.begin(), later.end());
      const double hi = *std::max_element(later.begin(), later.end());
      const double worst = *std::max_element(added.begin(), added.end());
      std::string each;
      for (size_t i = 0; i < link.size(); ++i) {
        char one[64];
        std::snprintf(one, sizeof one, "%s%s %.2f", i ? ", " : "",
                      kWords[i % kWords.size()].c_str(), added[i]);
        each += one;
      }
      if (json) {
        std::printf(
            "%s{\"server\": \"%s\", \"rtt_ms\": %d, \"words\": %d, \"first_rtt\": %.3f, "
            "\"later_median_rtt\": %.3f, \"later_min_rtt\": %.3f, \"later_max_rtt\": %.3f, "
            "\"worst_rtt\": %.3f, \"connections\": %zu, \"most_connections_per_lookup\": %zu, "
            "\"each\": \"%s\"}",
            first_row ? "" : ", ", server_name.c_str(), rtts[r], words, added[0], median(later), lo,
            hi, worst, connections, most_per_lookup, each.c_str());
        first_row = false;
      } else {
        std::printf(
            "  RTT %d ms: first word %.2f RTT; later words %.2f-%.2f RTT (median %.2f); %zu "
            "connections for "
            "%d lookups\n    each: %s\n",
            rtts[r], added[0], lo, hi, median(later), connections, words, each.c_str());
      }
    }
  }

  if (faults) {
    const int rtt = rtts.front();
    struct Fault {
      const char* name;
      czt_test::Reply head;
    };
    const Fault cases[] = {
        {"HEAD ignored", czt_test::Reply().sleep(std::chrono::milliseconds(30000))},
        {"HEAD answer trickles", trickling_head()}};
    for (const Fault& f : cases) {
      for (int after : {200, 3000}) {
        czt_test::TlsServer server;
        server.set_default(czt_test::html_page(page));
        server.set_head_reply(f.head);
        czt_test::LinkRelay relay(server.port(), std::chrono::milliseconds(rtt));
        const double ms = fault_lookup(relay.base_url(), kWords[0], after);
        if (json) {
          std::printf(
              "%s{\"fault\": \"%s\", \"return_after_ms\": %d, \"rtt_ms\": %d, \"lookup_ms\": %.1f}",
              first_row ? "" : ", ", f.name, after, rtt, ms);
          first_row = false;
        } else {
          std::printf(
              "fault, %s, Return %d ms after the warm-up began, RTT %d ms: Return to table %.0f ms "
              "(%.2f RTT; a new connection and its request: 3)\n",
              f.name, after, rtt, ms, ms / rtt);
        }
      }
    }
  }
  if (json) std::printf("]\n");
  return 0;
}
