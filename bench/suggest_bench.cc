// The words meant when marks are missing: how long the dictionary takes to read, how
// long finding the words takes, and how often the word meant comes first.
//
//   suggest_bench [--words N] [--folder DIR] [--show-misses] [--json]
//
// The sample: N base forms of the dictionary that carry at least one Czech mark,
// spread evenly over the .dic file (every k-th such line), each typed with its marks
// removed ("žluťoučký" -> "zlutoucky"). For each, the time of one words_meant call
// (the best of three, on a dictionary already read), whether the original comes first
// and whether it is among the buttons. Every dictionary read is timed in a fresh
// suggester (the best and the median of five). Beside it, for comparison, the time of
// hunspell's own suggestions for the same typed words (those that are no word), which
// the suggester asks for only when no spelling with marks is a word.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "suggest/czech_marks.h"
#include "suggest/dictionary.h"
#include "suggest/word_suggester.h"
#include "text/utf8.h"

namespace {

using czt_bench::Clock;
using czt_bench::ms_since;
using czt_bench::percentile;

// Base forms with a Czech mark, every k-th of them, `n` in all.
std::vector<std::string> sample_words(const std::string& dic, size_t n) {
  std::ifstream in(dic, std::ios::binary);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> marked;
  while (std::getline(in, line)) {
    std::string stem = line.substr(0, line.find('/'));
    std::u32string w = text::to_utf32(stem);
    if (suggest::strip_marks(w) != w) marked.push_back(stem);
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < n && !marked.empty(); ++i) out.push_back(marked[i * marked.size() / n]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  size_t n = 200;
  std::string folder = files::dictionary_folder().string();
  bool show_misses = false, json = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--words") && i + 1 < argc)
      n = std::strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--folder") && i + 1 < argc)
      folder = argv[++i];
    else if (!std::strcmp(argv[i], "--show-misses"))
      show_misses = true;
    else if (!std::strcmp(argv[i], "--json"))
      json = true;
    else {
      std::fprintf(stderr,
                   "usage: suggest_bench [--words N] [--folder DIR] [--show-misses] [--json]\n");
      return 2;
    }
  }

  std::vector<double> loads;
  for (int i = 0; i < 5; ++i) {
    suggest::WordSuggester fresh(folder);
    auto t0 = Clock::now();
    fresh.words_meant("zena");
    loads.push_back(ms_since(t0));
    if (!fresh.dictionary_loaded()) {
      std::fprintf(stderr, "suggest_bench: no dictionary in %s\n", folder.c_str());
      return 1;
    }
  }

  suggest::WordSuggester suggester(folder);
  suggester.words_meant("zena");
  const std::vector<std::string> words =
      sample_words(folder + "/" + suggest::kCzechDictionaryName + ".dic", n);
  std::vector<double> times;
  size_t first = 0, among = 0, empty = 0;
  for (const std::string& original : words) {
    const std::string typed = text::to_utf8(suggest::strip_marks(text::to_utf32(original)));
    std::vector<std::string> got;
    double best = 1e9;
    for (int r = 0; r < 3; ++r) {
      auto t0 = Clock::now();
      got = suggester.words_meant(typed);
      best = std::min(best, ms_since(t0));
    }
    times.push_back(best);
    const bool is_first = !got.empty() && got[0] == original;
    const bool is_among = std::find(got.begin(), got.end(), original) != got.end();
    first += is_first;
    among += is_among;
    empty += got.empty();
    if (show_misses && (!is_first || best > 20)) {
      std::printf("%-24s %-24s %6.2f ms:", original.c_str(), typed.c_str(), best);
      for (const auto& g : got) std::printf(" %s", g.c_str());
      std::printf("\n");
    }
  }
  std::unique_ptr<suggest::Dictionary> dictionary;
  try {
    dictionary = suggest::Dictionary::open(folder, suggest::kCzechDictionaryName);
  } catch (const std::exception&) {
    // Without the dictionary there are no figures of hunspell's own to show.
  }
  std::vector<double> own_times;
  for (const std::string& original : words) {
    const std::string typed = text::to_utf8(suggest::strip_marks(text::to_utf32(original)));
    if (!dictionary || dictionary->is_word(typed)) continue;
    auto t0 = Clock::now();
    dictionary->suggestions(typed, std::chrono::seconds(10));  // hunspell's whole time
    own_times.push_back(ms_since(t0));
  }
  if (own_times.empty()) own_times.push_back(0);

  // The longest Latin input still looked at (the dictionary's bound) and hostile input:
  // the bounded search, then hunspell's own suggestions, which have limits of their own.
  struct Hard {
    const char* label;
    std::string typed;
  };
  const Hard hard[] = {{"50 letters that all take marks", std::string(50, 'a')},
                       {"50 letters, mixed", "nejneobhospodarovavatelnejsiprerozmazavanejsiabcde"},
                       {"28 letters, no word", "nejneobhospodarovavatelnejsi"},
                       {"500 letters", std::string(500, 'z')},
                       {"Japanese", "女性女性女性"}};
  std::vector<std::pair<const char*, double>> hard_times;
  for (const Hard& h : hard) {
    auto t0 = Clock::now();
    suggester.words_meant(h.typed);
    hard_times.emplace_back(h.label, ms_since(t0));
  }
  const double count = static_cast<double>(words.size());
  if (json) {
    std::printf(
        "{\"load_best_ms\": %.1f, \"load_median_ms\": %.1f, \"words\": %zu, \"median_ms\": %.3f, "
        "\"p90_ms\": %.3f, \"max_ms\": %.3f, \"first_share\": %.3f, \"among_share\": %.3f, "
        "\"hunspell_suggest_median_ms\": %.1f, \"hunspell_suggest_max_ms\": %.1f}\n",
        percentile(loads, 0), percentile(loads, 0.5), words.size(), percentile(times, 0.5),
        percentile(times, 0.9), percentile(times, 1), first / count, among / count,
        percentile(own_times, 0.5), percentile(own_times, 1));
    return 0;
  }
  std::printf("dictionary read (first words_meant call): best %.1f ms, median %.1f ms of %zu\n",
              percentile(loads, 0), percentile(loads, 0.5), loads.size());
  std::printf("%zu words typed without marks:\n", words.size());
  std::printf(
      "  time per word: median %.3f ms, 90th percentile %.3f ms, slowest %.3f ms"
      " (targets: median < 5 ms, slowest < 50 ms)\n",
      percentile(times, 0.5), percentile(times, 0.9), percentile(times, 1));
  std::printf(
      "  original first: %zu (%.1f%%, target >= 90%%); among the buttons: %zu (%.1f%%, target >= "
      "98%%);"
      " no words: %zu\n",
      first, 100 * first / count, among, 100 * among / count, empty);
  std::printf("hard input, one call each (the dictionary already read):\n");
  for (const auto& [label, ms] : hard_times) std::printf("  %-32s %8.1f ms\n", label, ms);
  std::printf(
      "hunspell's own suggestions for the %zu typed words that are no word: median %.1f ms, "
      "slowest %.1f ms\n",
      own_times.size(), percentile(own_times, 0.5), percentile(own_times, 1));
  return 0;
}
