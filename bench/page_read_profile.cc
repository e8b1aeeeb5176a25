// Runs the page-read pipeline a fixed number of times on one fixture page, with no
// timing of its own: a steady target for perf and callgrind.
//   page_read_profile [word|noun|candidates|1MB|10MB] [iterations]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture_pages.h"
#include "page_pipeline.h"

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "word";
  const int iterations = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::string body;
  const char* word = czt_bench::kVerbWord;
  if (which == "word") {
    body = czt_bench::verb_word_page();
  } else if (which == "noun") {
    body = czt_bench::noun_word_page();
    word = czt_bench::kNounWord;
  } else if (which == "candidates") {
    body = czt_bench::candidate_page();
    word = czt_bench::kCandidateWord;
  } else if (which == "1MB") {
    body = czt_bench::synthetic_page(1 << 20);
  } else if (which == "10MB") {
    body = czt_bench::synthetic_page(10 << 20);
  } else {
    std::fprintf(stderr, "usage: %s [word|noun|candidates|1MB|10MB] [iterations]\n", argv[0]);
    return 2;
  }
  size_t cells = 0;
  for (int i = 0; i < iterations; ++i)
    cells += czt_bench::read_page(body, "text/html; charset=utf-8", word).cells;
  std::printf("%s: %d iterations, %zu cells\n", which.c_str(), iterations, cells);
  return 0;
}
