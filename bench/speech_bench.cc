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
//   speech_bench [--quick] [--words N] [--runs N]
//
// --quick: 3 words, 1 run of 3 words (CI).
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
#include "speech/speaker.h"

extern char** environ;

namespace {

using czt_bench::Clock;
using czt_bench::ms_since;

constexpr const char* kProgram = "speech_bench";
constexpr const char* kWord = "t'exn^ika";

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
  int words = 30;
  int runs = 7;
  int child_words = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--first-use") == 0 && i + 1 < argc) {
      return first_use(std::atoi(argv[i + 1]));
    }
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
