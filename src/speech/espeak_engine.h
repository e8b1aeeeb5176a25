// The process's one espeak-ng, shared by everything that calls it (the palatal
// oracle, the synthesiser, the tests that read the voice's phoneme trace). The
// library keeps its state in globals and is not reentrant, so every call into it,
// from any thread, is made while holding an EspeakLock, one at a time, and nothing
// else in the program initialises it. The engine starts under the first lock taken
// (its data, the Czech voice, synchronous output: the samples go to the synthesis
// callback, espeak-ng opens no sound device), never at program start; a start that
// failed is tried again under the next lock, since the data may have been
// installed meanwhile. The settings of the start that succeeded hold for the
// process. The engine is never torn down: its memory goes with the process.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "speech/speech_failure.h"

namespace speech {

struct EngineSettings {
  // Where espeak-ng's data is; "" for the library's own place (Debian's
  // espeak-ng-data package, or ESPEAK_DATA_PATH when set). espeak-ng passes over a
  // folder that does not exist for that place.
  std::string data_path;
  // espeak-ng's name of the voice.
  std::string voice = "cs";
  // Speed: espeak-ng's 175 words a minute is quick for a learner who listens to one
  // word at a time.
  int words_per_minute = 150;
};

class EspeakLock {
 public:
  // Waits until no other thread uses the engine, then starts it unless it runs.
  explicit EspeakLock(const EngineSettings& settings = {});
  EspeakLock(const EspeakLock&) = delete;
  EspeakLock& operator=(const EspeakLock&) = delete;

  // Null when the engine runs; why it does not otherwise (kEngine or kVoice).
  const std::optional<SpeechFailure>& failure() const { return failure_; }
  // The rate of the samples the engine makes; 0 when it does not run.
  int sample_rate() const;

 private:
  std::unique_lock<std::mutex> lock_;
  std::optional<SpeechFailure> failure_;
};

}  // namespace speech
