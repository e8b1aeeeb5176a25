// The meaning of a word from the meaning table the build made (meaning::MeaningFinder):
// how long opening it takes, how long the first meaning and then one meaning take,
// and what the table costs in resident memory. With --lemmas, prints the meaning of
// each of a list of common lemmas instead, with the memory figures, for judging
// the ranking by eye.
//
//   meaning_bench [--folder DIR] [--lemmas] [benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "meaning/meaning_finder.h"
#include "process_memory.h"

namespace {

std::filesystem::path folder = CZT_MEANING_TABLE_DIR;

// 25 nouns, 20 verbs and 15 adjectives a learner meets in the first months.
const std::vector<std::string> kLemmas = {
    "potok",  "žena",  "muž",     "kůň",    "dítě",  "pes",    "kočka",    "dům",    "město",
    "voda",   "chléb", "stůl",    "okno",   "kniha", "škola",  "práce",    "den",    "noc",
    "rok",    "ruka",  "oko",     "hlava",  "strom", "auto",   "jídlo",    "jíst",   "pít",
    "spát",   "jít",   "mluvit",  "psát",   "číst",  "vidět",  "slyšet",   "dělat",  "mít",
    "být",    "chtít", "znát",    "dát",    "vzít",  "koupit", "pracovat", "bydlet", "milovat",
    "velký",  "malý",  "nový",    "starý",  "dobrý", "špatný", "krásný",   "mladý",  "dlouhý",
    "krátký", "teplý", "studený", "rychlý", "bílý",  "černý"};

meaning::PartOfSpeech part_of(size_t i) {
  // The site gives each noun its gender; the first 25 lemmas are nouns.
  return i < 25 ? meaning::PartOfSpeech::kNoun : meaning::guess_part_of_speech(kLemmas[i], false);
}

const meaning::MeaningFinder& opened() {
  static const auto finder = meaning::MeaningFinder::load(folder);
  if (!finder) {
    std::fprintf(stderr, "no meaning table in %s\n", folder.string().c_str());
    std::exit(1);
  }
  return *finder;
}

void BM_Open(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(meaning::MeaningFinder::load(folder));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

// Opening and the first meaning, as the first lookup of a run pays them.
void BM_OpenAndFirstMeaning(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const auto finder = meaning::MeaningFinder::load(folder);
    benchmark::DoNotOptimize(
        finder->find(kLemmas[i % kLemmas.size()], part_of(i % kLemmas.size())));
    ++i;
  }
}
BENCHMARK(BM_OpenAndFirstMeaning)->Unit(benchmark::kMicrosecond);

// One meaning, cycling through the lemmas.
void BM_Find(benchmark::State& state) {
  const meaning::MeaningFinder& finder = opened();
  size_t i = 0;
  for (auto _ : state) {
    const size_t at = i++ % kLemmas.size();
    benchmark::DoNotOptimize(finder.find(kLemmas[at], part_of(at)));
  }
}
BENCHMARK(BM_Find)->Unit(benchmark::kMicrosecond);

void print_lemmas() {
  const long before = czt_test::resident_kb();
  const auto start = std::chrono::steady_clock::now();
  const meaning::MeaningFinder& finder = opened();
  const auto open_end = std::chrono::steady_clock::now();
  (void)finder.find(kLemmas[0], part_of(0));
  const auto first_end = std::chrono::steady_clock::now();
  const long after_open = czt_test::resident_kb();
  std::vector<meaning::Meaning> meanings;
  for (size_t i = 0; i < kLemmas.size(); ++i)
    meanings.push_back(finder.find(kLemmas[i], part_of(i)));
  const long after = czt_test::resident_kb();
  const auto us = [](auto d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  };
  std::printf(
      "open %lld us, first meaning %lld us; resident: %ld kB before, %ld kB after the first "
      "meaning (+%ld kB), %ld kB after %zu meanings (+%ld kB)\n",
      static_cast<long long>(us(open_end - start)),
      static_cast<long long>(us(first_end - open_end)), before, after_open, after_open - before,
      after, kLemmas.size(), after - before);
  for (size_t i = 0; i < kLemmas.size(); ++i) {
    const meaning::Meaning& m = meanings[i];
    std::string english, japanese;
    for (const std::string& e : m.english) english += (english.empty() ? "" : ", ") + e;
    for (const std::string& j : m.japanese) japanese += (japanese.empty() ? "" : "・") + j;
    std::printf("%-10s %-40s %s%s\n", kLemmas[i].c_str(), english.c_str(), japanese.c_str(),
                m.japanese_from_word_list ? " (reference)" : "");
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
