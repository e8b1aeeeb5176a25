// Memory stability: many lookups in one window, cycling through a word page, a
// candidate page whose first candidate is then picked, a second word page and a word
// whose request fails (404, so an error dialog, dismissed at once). Prints the
// resident memory after the 50th lookup and every 50 lookups after it.
//
//   memory_soak [--lookups N] [--json]
//
// With a small N it is the scripted session run under valgrind memcheck: the window,
// the interpreter and the server are all torn down before the process ends.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fixture_pages.h"
#include "process_memory.h"
#include "window_harness.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "memory_soak: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  int lookups = 500;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--lookups" && i + 1 < argc) {
      lookups = std::atoi(argv[++i]);
    } else if (a == "--json") {
      json = true;
    } else {
      std::fprintf(stderr, "usage: %s [--lookups N] [--json]\n", argv[0]);
      return 2;
    }
  }
  const std::string failing_word = "chyba";
  std::map<std::string, std::string> pages = {
      {czt_bench::word_query(czt_bench::kVerbWord), czt_bench::verb_word_page()},
      {czt_bench::word_query(czt_bench::kNounWord), czt_bench::noun_word_page()},
      {czt_bench::word_query(czt_bench::kCandidateWord), czt_bench::candidate_page()},
      {"id=101&dotaz=jet&ascii=0", czt_bench::entry_page()},
  };
  std::vector<long> samples;  // resident kB after lookup 50, 100, ...
  long at_50 = -1;
  int dialogs = 0, picks = 0;
  {
    czt_bench::ServerProcess server(pages);
    czt_bench::WindowHarness h(server.base_url());
    h.dismiss_dialogs();
    const std::string candidate_row = std::string(app::Widgets::kHomonymFrame) + ".row";
    for (int n = 1; n <= lookups; ++n) {
      switch (n % 4) {
        case 1:
          h.look_up(czt_bench::kVerbWord);
          if (h.window().grid().cells().size() != 30) fail("the verb page did not give 30 cells");
          break;
        case 2: {
          h.look_up(czt_bench::kCandidateWord);
          auto buttons = h.tk().call_list({"winfo", "children", candidate_row});
          if (buttons.empty()) fail("the candidate page offered no candidates");
          h.tk().call({buttons.front(), "invoke"});  // the pick: one more request
          if (h.window().grid().cells().empty()) fail("the pick drew no table");
          ++picks;
          break;
        }
        case 3:
          h.look_up(czt_bench::kNounWord);
          if (h.window().grid().cells().size() != 24) fail("the noun page did not give 24 cells");
          break;
        default:
          h.look_up(failing_word);  // 404: the error dialog, dismissed by the timer
          break;
      }
      h.settle();
      h.run_pending_events();
      if (n % 50 == 0) samples.push_back(czt_test::resident_kb());
      if (n == 50) at_50 = samples.back();
    }
    dialogs = h.dialogs_dismissed();
    if (lookups >= 4 && dialogs != lookups / 4)
      fail("expected one error dialog per failing lookup");
  }
  const long at_end = samples.empty() ? czt_test::resident_kb() : samples.back();
  if (json) {
    std::printf(
        "{\"lookups\": %d, \"picks\": %d, \"dialogs\": %d, \"rss_kb_at_50\": %ld, "
        "\"rss_kb_at_end\": %ld, "
        "\"growth_kb\": %ld, \"samples_kb\": [",
        lookups, picks, dialogs, at_50, at_end, at_50 < 0 ? 0 : at_end - at_50);
    for (size_t i = 0; i < samples.size(); ++i) std::printf("%s%ld", i ? ", " : "", samples[i]);
    std::printf("]}\n");
  } else {
    std::printf("%d lookups (%d picks, %d error dialogs)\n", lookups, picks, dialogs);
    for (size_t i = 0; i < samples.size(); ++i)
      std::printf("  after %4zu: %ld kB\n", (i + 1) * 50, samples[i]);
    if (at_50 >= 0)
      std::printf("growth from lookup 50 to %d: %ld kB (target < 2048 kB)\n", lookups,
                  at_end - at_50);
  }
  return 0;
}
