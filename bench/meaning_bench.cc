// The meaning of a word from Debian's FreeDict dictionaries (meaning::MeaningFinder):
// how long loading takes, what it keeps in memory, and how long one meaning takes
// once loaded. With --lemmas, prints the meaning of each of a list of common lemmas
// instead, for judging the ranking by eye.
//
//   meaning_bench [--folder DIR] [--lemmas] [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/companion_files.h"
#include "meaning/meaning_finder.h"
#include "process_memory.h"

namespace {

std::filesystem::path folder = files::meaning_folder();

// 25 nouns, 20 verbs and 15 adjectives a learner meets in the first months.
const std::vector<std::string> kLemmas = {
    "potok",  "žena",  "muž",     "kůň",    "dítě",  "pes",    "kočka",    "dům",    "město",
    "voda",   "chléb", "stůl",    "okno",   "kniha", "škola",  "práce",    "den",    "noc",
    "rok",    "ruka",  "oko",     "hlava",  "strom", "auto",   "jídlo",    "jíst",   "pít",
    "spát",   "jít",   "mluvit",  "psát",   "číst",  "vidět",  "slyšet",   "dělat",  "mít",
    "být",    "chtít", "znát",    "dát",    "vzít",  "koupit", "pracovat", "bydlet", "milovat",
    "velký",  "malý",  "nový",    "starý",  "dobrý", "špatný", "krásný",   "mladý",  "dlouhý",
    "krátký", "teplý", "studený", "rychlý", "bílý",  "černý"};

const meaning::MeaningFinder& loaded() {
  static const auto finder = meaning::MeaningFinder::load(folder);
  if (!finder) {
    std::fprintf(stderr, "no dictionaries in %s\n", folder.string().c_str());
    std::exit(1);
  }
  return *finder;
}

void BM_Load(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(meaning::MeaningFinder::load(folder));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5);

// One meaning, cycling through the lemmas.
void BM_Find(benchmark::State& state) {
  const meaning::MeaningFinder& finder = loaded();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(finder.find(kLemmas[i++ % kLemmas.size()]));
}
BENCHMARK(BM_Find)->Unit(benchmark::kMicrosecond);

void print_lemmas() {
  const long before = czt_test::resident_kb();
  const meaning::MeaningFinder& finder = loaded();
  const long after = czt_test::resident_kb();
  std::printf("resident: %ld kB before loading, %ld kB after (+%ld kB); peak %ld kB\n", before,
              after, after - before, czt_test::peak_resident_kb());
  for (const std::string& lemma : kLemmas) {
    // The site gives each noun its gender; the first 25 lemmas are nouns.
    const bool noun = &lemma - kLemmas.data() < 25;
    const meaning::Meaning m = finder.find(lemma, meaning::guess_part_of_speech(lemma, noun));
    std::string english, japanese;
    for (const std::string& e : m.english) english += (english.empty() ? "" : ", ") + e;
    for (const std::string& j : m.japanese) japanese += (japanese.empty() ? "" : "・") + j;
    std::printf("%-10s %-40s %s\n", lemma.c_str(), english.c_str(), japanese.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  bool lemmas = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else if (std::strcmp(argv[i], "--lemmas") == 0) {
      lemmas = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (lemmas) {
    print_lemmas();
    return 0;
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
