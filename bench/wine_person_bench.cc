// The learner benchmark of person_bench for the Windows build, run under Wine by
// bench/wine_person.sh: the real window of the Windows program, each word typed key
// by key through the window's own events (Ctrl+L, the letters 120 ms apart, Return),
// then the table read for 8 s before the next word. The servers and the imitated
// links are the script's, on the Linux side of the loopback (nginx, and a relay per
// round trip), as this program cannot start them. A lookup is timed from the Return
// key to its table drawn; the figure is (time over the link - the same lookup
// direct) / round trip: the round trips the link adds. The first word of each window
// is typed right after the window is built.
//
//   wine_person_bench --ca FILE --direct URL --link RTT_MS=URL... [--words N]
//                     [--read-ms MS] [--key-ms MS]
//
// Runs from a folder laid out as the zip is (the script copies the unzipped folder):
// the dictionaries and the meaning table are found beside the executable, as the
// program finds them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "bench_stats.h"
#include "event_loop.h"
#include "reader/http_request.h"
#include "tk/interp.h"

namespace {

using czt_bench::Clock;
using czt_bench::median;
using czt_bench::ms_since;

[[noreturn]] void fail(const std::string& why) { czt_bench::fail("wine_person_bench", why); }

// The words of person_bench; the script answers each with the same 70 KB verb page.
const std::vector<std::string> kWords = {"nesu",   "neses", "nese", "neseme",
                                         "nesete", "nesou", "nesl", "nesla"};

const char kMessageBox[] = ".__tk__messagebox";

void press(tk::Interp& tk, const std::string& event) {
  tk.call({"event", "generate", app::Widgets::kEntry, event});
}

// One window of the program for the site at `base_url`, as a fresh start builds it;
// message boxes are the toolkit's own (Windows' native ones cannot be pressed from
// here) and are pressed OK at once and counted.
class Person {
 public:
  Person(tk::Interp& tk, const std::string& base_url, const std::string& ca_file) : tk_(tk) {
    reader::Site site;
    site.base_url = base_url;
    site.options.ca_file = ca_file;
    window_ = std::make_unique<app::MainWindow>(tk_, site);
    tk_.update();
    poll_dialogs();
    tk_.call({"focus", "-force", app::Widgets::kEntry});
  }
  ~Person() {
    window_.reset();
    tk_.cancel_timers();
    for (const std::string& child : tk_.call_list({"winfo", "children", "."}))
      tk_.try_call({"destroy", child});
    tk_.update();
  }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // Ctrl+L, `word`'s letters `key_ms` apart (the event loop running in between, as it
  // does while a person types), Return; the milliseconds from Return to the table
  // drawn.
  double type_and_look_up(const std::string& word, int key_ms) {
    press(tk_, "<Control-KeyPress-l>");
    press(tk_, "<Control-KeyRelease-l>");
    for (char c : word) {
      czt_test::pump_until(tk_, Clock::now() + std::chrono::milliseconds(key_ms));
      tk_.call(
          {"event", "generate", app::Widgets::kEntry, "<KeyPress>", "-keysym", std::string(1, c)});
      tk_.call({"event", "generate", app::Widgets::kEntry, "<KeyRelease>", "-keysym",
                std::string(1, c)});
    }
    czt_test::pump_until(tk_, Clock::now() + std::chrono::milliseconds(key_ms));
    if (tk_.call({app::Widgets::kEntry, "get"}) != word)
      fail("the word field holds \"" + tk_.call({app::Widgets::kEntry, "get"}) + "\", not " + word);
    const auto t0 = Clock::now();
    press(tk_, "<KeyPress-Return>");
    tk_.update_idletasks();
    const double ms = ms_since(t0);
    press(tk_, "<KeyRelease-Return>");
    if (window_->grid().cells().empty())
      fail("no table for " + word + ": " + tk_.get_var(app::kStatusVar));
    return ms;
  }

  int dialogs() const { return dialogs_; }

 private:
  void poll_dialogs() {
    tk_.after(5, [this] {
      if (tk_.exists(kMessageBox) && tk_.call({"winfo", "ismapped", kMessageBox}) == "1") {
        std::fprintf(stderr, "wine_person_bench: a dialog: %s\n",
                     tk_.call({std::string(kMessageBox) + ".msg", "cget", "-text"}).c_str());
        tk_.call({std::string(kMessageBox) + ".ok", "invoke"});
        ++dialogs_;
      }
      poll_dialogs();
    });
  }

  tk::Interp& tk_;
  std::unique_ptr<app::MainWindow> window_;
  int dialogs_ = 0;
};

// A fresh window looking up `words` words, reading each table for `read_ms`.
std::vector<double> person(tk::Interp& tk, const std::string& base_url, const std::string& ca_file,
                           int words, int read_ms, int key_ms) {
  std::vector<double> out;
  Person p(tk, base_url, ca_file);
  for (int i = 0; i < words; ++i) {
    out.push_back(p.type_and_look_up(kWords[static_cast<size_t>(i) % kWords.size()], key_ms));
    czt_test::pump_until(tk, Clock::now() + std::chrono::milliseconds(read_ms));
  }
  if (p.dialogs() != 0) fail("a lookup ended in a dialog");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string ca_file, direct_url;
  std::vector<std::pair<int, std::string>> links;
  int words = 5, read_ms = 8000, key_ms = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--ca" && has_value) {
      ca_file = argv[++i];
    } else if (a == "--direct" && has_value) {
      direct_url = argv[++i];
    } else if (a == "--link" && has_value) {
      const std::string v = argv[++i];
      const size_t eq = v.find('=');
      if (eq == std::string::npos) fail("--link wants RTT_MS=URL, not " + v);
      links.emplace_back(std::atoi(v.substr(0, eq).c_str()), v.substr(eq + 1));
    } else if (a == "--words" && has_value) {
      words = std::atoi(argv[++i]);
    } else if (a == "--read-ms" && has_value) {
      read_ms = std::atoi(argv[++i]);
    } else if (a == "--key-ms" && has_value) {
      key_ms = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: %s --ca FILE --direct URL --link RTT_MS=URL... [--words N] "
                   "[--read-ms MS] [--key-ms MS]\n",
                   argv[0]);
      return 2;
    }
  }
  if (ca_file.empty() || direct_url.empty() || links.empty()) fail("need --ca, --direct, --link");
  if (words < 2 || read_ms < 0 || key_ms < 1) fail("need two words at least");
  for (const auto& [rtt, url] : links)
    if (rtt <= 0) fail("a link's round trip must be above 0 ms: " + url);

  // One interpreter for every window: Tk keeps display-wide state that outlives an
  // interpreter, as the window tests found.
  std::unique_ptr<tk::Interp> tk = tk::Interp::create("czech-tables");
  tk->call({"interp", "alias", "", "tk_messageBox", "", "::tk::MessageBox"});

  // The page alone, fetched by the program's client on one kept connection, directly
  // and over each link: what of a lookup is the transfer under Wine (the round trips
  // a request on a kept connection pays), and what is the window's own work.
  std::vector<std::pair<int, std::string>> probes = {{0, direct_url}};
  probes.insert(probes.end(), links.begin(), links.end());
  for (const auto& [rtt, url] : probes) {
    reader::RequestOptions options;
    options.ca_file = ca_file;
    reader::HttpClient client(options);
    std::vector<double> fetch_ms;
    for (int i = 0; i < 4; ++i) {
      const auto t0 = Clock::now();
      const reader::HttpResponse r = client.get(url + "?slovo=nesu");
      fetch_ms.push_back(ms_since(t0));
      if (r.status != 200) fail("the server answered " + std::to_string(r.status) + ": " + url);
    }
    const double later = median(std::vector<double>(fetch_ms.begin() + 1, fetch_ms.end()));
    if (rtt == 0) {
      std::printf("the page by the client alone, direct: first %.1f ms, later ones %.1f ms\n",
                  fetch_ms.front(), later);
    } else {
      std::printf(
          "the page by the client alone, RTT %d ms: first %.2f RTT (new connection), later ones "
          "%.2f RTT\n",
          rtt, fetch_ms.front() / rtt, later / rtt);
    }
  }

  const std::vector<double> direct = person(*tk, direct_url, ca_file, words, 1000, key_ms);
  const double floor_ms = median(direct);
  const double first_ms = direct.front();
  const double later_ms = median(std::vector<double>(direct.begin() + 1, direct.end()));
  std::printf(
      "person under Wine, server nginx h2: %d words typed %d ms a key after Ctrl+L, each table "
      "read %d ms; direct loopback lookup %.1f ms\n"
      "  direct loopback: first lookup %.1f ms, later ones %.1f ms (median; %.2f times)\n",
      words, key_ms, read_ms, floor_ms, first_ms, later_ms, later_ms > 0 ? first_ms / later_ms : 0);
  for (const auto& [rtt, url] : links) {
    const std::vector<double> link = person(*tk, url, ca_file, words, read_ms, key_ms);
    std::vector<double> added, later;
    std::string each;
    for (size_t i = 0; i < link.size(); ++i) {
      added.push_back((link[i] - floor_ms) / rtt);
      if (i > 0) later.push_back(added.back());
      char one[64];
      std::snprintf(one, sizeof one, "%s%s %.2f (%.0f ms)", i ? ", " : "",
                    kWords[i % kWords.size()].c_str(), added[i], link[i]);
      each += one;
    }
    std::printf(
        "  RTT %d ms: first word %.2f RTT; later words %.2f-%.2f RTT (median %.2f)\n    each: %s\n",
        rtt, added[0], *std::min_element(later.begin(), later.end()),
        *std::max_element(later.begin(), later.end()), median(later), each.c_str());
    std::fflush(stdout);
  }
  return 0;
}
