// Writes the benchmark fixture pages into a directory, for the reference pipeline
// and for looking at them:
//   make_pages OUTDIR
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fixture_pages.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<std::pair<const char*, std::string>> pages = {
      {"word70k.html", czt_bench::verb_word_page()},
      {"noun70k.html", czt_bench::noun_word_page()},
      {"candidates70k.html", czt_bench::candidate_page()},
      {"entry70k.html", czt_bench::entry_page()},
      {"synthetic1MB.html", czt_bench::synthetic_page(1 << 20)},
      {"synthetic10MB.html", czt_bench::synthetic_page(10 << 20)},
  };
  for (const auto& [name, body] : pages) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(body.data(), 1, body.size(), f) != body.size() ||
        std::fclose(f) != 0) {
      std::perror(path.c_str());
      return 1;
    }
    std::printf("%s %zu\n", path.c_str(), body.size());
  }
  return 0;
}
