// The IPA of a whole table: the 30 cells of a 10 x 3 table of forms, each
// transcribed as the window would (target: at most 0.2 ms for the table). Measured
// with the rules alone and with the palatal oracle on espeak-ng's Czech voice, the
// voice already set up; the set-up itself is printed once.
//
//   speech_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "speech/czech_phonology.h"
#include "speech/espeak_palatal_oracle.h"

namespace {

// A noun whose every form asks the oracle, one with ř and a vowel change, and a
// reflexive verb: 30 forms.
const std::vector<std::string> kTable = {
    "politika",  "politiky",    "politice",    "politiku",    "politiko",   "politice",
    "politikou", "politiky",    "politik",     "politikám",   "politikách", "politikami",
    "přítel",    "přítele",     "příteli",     "přítelem",    "přátelé",    "přátel",
    "přátelům",  "přátelích",   "přáteli",     "podobat se",  "podobám se", "podobáš se",
    "podobá se", "podobáme se", "podobáte se", "podobají se", "podobal se", "podobala se",
};

void transcribe_table(benchmark::State& state, const speech::PalatalOracle* oracle) {
  for (auto _ : state) {
    for (const std::string& form : kTable) benchmark::DoNotOptimize(speech::ipa(form, oracle));
  }
  state.counters["forms"] = static_cast<double>(kTable.size());
}

void BM_TableRulesAlone(benchmark::State& state) { transcribe_table(state, nullptr); }
BENCHMARK(BM_TableRulesAlone)->Unit(benchmark::kMicrosecond);

void BM_TableWithOracle(benchmark::State& state) {
  static const speech::EspeakPalatalOracle oracle;
  transcribe_table(state, &oracle);
}
BENCHMARK(BM_TableWithOracle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The first question sets the voice up.
  const speech::EspeakPalatalOracle oracle;
  const auto start = std::chrono::steady_clock::now();
  const bool answered = oracle.palatal("politika").has_value();
  const std::chrono::duration<double, std::milli> setup = std::chrono::steady_clock::now() - start;
  std::printf("espeak-ng set-up and first question: %.1f ms (%s)\n", setup.count(),
              answered ? "answered" : "no answer");
  std::fflush(stdout);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
