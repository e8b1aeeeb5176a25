// Speech, in two parts.
//
// The IPA of a whole table: the 30 cells of a 10 x 3 table of forms, each
// transcribed as the window would (target: at most 0.2 ms for the table). Measured
// with Google Benchmark, with the rules alone and with the palatal oracle on
// espeak-ng's Czech voice, the engine already started; its start (the first
// question) is printed once.
//
// The sounds of the same 30 forms as WAV files, as a note to Anki carries them.
//
// The speaker's costs, against a PulseAudio server of the benchmark's own (a null
// sink, as in the tests), a three-syllable word ("technika"):
//
//   loaded     from speak() to the word's first samples handed to the sound server,
//              the engine started and the server connected: median and 90th
//              percentile of --words words
//   first use  the same for the first word of a process (engine start, voice and
//              connection included), each in a new process: median of --runs
//   memory     resident memory after each first-use process's 10 words, against
//              before its speaker was made (the engine's data, the connection, the
//              worker): median of --runs
//
//   speech_bench [--quick] [--words N] [--runs N] [benchmark options]
//
// --quick: 3 words, 1 run of 3 words (CI).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "process_memory.h"
#include "pulse_server.h"
#include "scratch_folder.h"
#include "speech/czech_phonology.h"
#include "speech/espeak_palatal_oracle.h"
#include "speech/espeak_phonemes.h"
#include "speech/speaker.h"
#include "speech/synthesizer.h"
#include "speech/wav_synthesis.h"

extern char** environ;

namespace {

using czt_bench::Clock;
using czt_bench::ms_since;

constexpr const char* kProgram = "speech_bench";
// The word in the project's own phonemes, as the window hands it to the speaker.
const std::string kWord = speech::espeak_input(speech::phonemes("technika"));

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

// The sounds a table's notes carry to Anki: each form's WAV file synthesised from its
// phonemes, as the sender makes them on its thread, the engine already started.
void BM_TableSounds(benchmark::State& state) {
  speech::Synthesizer synthesizer;
  synthesizer.prepare();
  std::vector<std::string> said;
  for (const std::string& form : kTable)
    said.push_back(speech::espeak_input(speech::phonemes(form)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& phonemes : said) {
      const speech::WavBytes wav = speech::wav_bytes(phonemes, synthesizer);
      if (!wav.ok()) czt_bench::fail(kProgram, wav.failure->detail);
      bytes += wav.bytes.size();
    }
  }
  state.counters["forms"] = static_cast<double>(said.size());
  state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_TableSounds)->Unit(benchmark::kMillisecond);

// A speaker and the time its latest word started.
class TimedSpeaker {
 public:
  TimedSpeaker()
      : speaker_({}, {[this] {
                        started_at_ = Clock::now();
                        ++started_;
                      },
                      {}}) {}

  // Milliseconds from speak() to the first samples; fails the benchmark on a failure.
  double speak_once() {
    const int before = started_;
    const auto start = Clock::now();
    speaker_.speak(kWord);
    while (started_ == before) {
      if (auto failure = speaker_.poll().failure) czt_bench::fail(kProgram, failure->detail);
      if (ms_since(start) > 5000) czt_bench::fail(kProgram, "no sound after 5 s");
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double ms = std::chrono::duration<double, std::milli>(started_at_ - start).count();
    while (speaker_.poll().busy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ms;
  }

 private:
  std::atomic<int> started_{0};
  Clock::time_point started_at_;
  speech::Speaker speaker_;
};

// The child's part: a first use, then more words up to `words`; prints
// "<first use ms> <resident kB before> <resident kB after>".
int first_use(int words) {
  const long before = czt_test::resident_kb();
  TimedSpeaker speaker;
  const double first = speaker.speak_once();
  for (int i = 1; i < words; ++i) speaker.speak_once();
  std::printf("%f %ld %ld\n", first, before, czt_test::resident_kb());
  return 0;
}

// Runs this program as a first-use child and reads its line.
void run_child(int words, std::vector<double>& first, std::vector<double>& growth_kb) {
  int out[2];
  if (pipe(out) != 0) czt_bench::fail(kProgram, "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[] = "/proc/self/exe";
  char mode[] = "--first-use";
  std::string count = std::to_string(words);
  char* argv[] = {self, mode, count.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) {
    czt_bench::fail(kProgram, "cannot start a child");
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string line;
  char buffer[256];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) line.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = 0;
  long before = 0;
  long after = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line.c_str(), "%lf %ld %ld", &ms, &before, &after) != 3) {
    czt_bench::fail(kProgram, "the first-use child failed");
  }
  first.push_back(ms);
  growth_kb.push_back(static_cast<double>(after - before));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--first-use") == 0) return first_use(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  int words = 30;
  int runs = 7;
  int child_words = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      words = 3;
      runs = 1;
      child_words = 3;
    } else if (std::strcmp(argv[i], "--words") == 0 && i + 1 < argc) {
      words = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else {
      czt_bench::fail(kProgram, std::string("unknown argument ") + argv[i]);
    }
  }
  // The IPA of a table. The first question starts the engine.
  {
    const speech::EspeakPalatalOracle oracle;
    const auto start = Clock::now();
    const bool answered = oracle.palatal("politika").has_value();
    std::printf("espeak-ng start and first question: %.1f ms (%s)\n", ms_since(start),
                answered ? "answered" : "no answer");
    std::fflush(stdout);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The speaker.
  czt_test::ScratchFolder scratch;
  czt_test::PulseServer server(scratch.file("pulse"));
  if (!server.ready())
    czt_bench::fail(kProgram, "the sound server did not start:\n" + server.log());
  czt_test::use_sound_server(server.address());

  std::vector<double> first;
  std::vector<double> growth_kb;
  for (int i = 0; i < runs; ++i) run_child(child_words, first, growth_kb);

  TimedSpeaker speaker;
  speaker.speak_once();  // the engine started and the server connected
  std::vector<double> loaded;
  for (int i = 0; i < words; ++i) loaded.push_back(speaker.speak_once());

  std::printf(
      "speak() to first samples, loaded:   %.2f ms median, %.2f ms 90th percentile (%d words)\n",
      czt_bench::median(loaded), czt_bench::percentile(loaded, 0.9), words);
  std::printf("speak() to first samples, first use: %.2f ms median (%d processes)\n",
              czt_bench::median(first), runs);
  std::printf("resident memory after %d words:      +%.0f kB median\n", child_words,
              czt_bench::median(growth_kb));
  return 0;
}
