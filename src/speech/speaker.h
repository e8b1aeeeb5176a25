// The window's voice. speak() returns at once; a worker thread of the speaker's own,
// started by the first speak (never at program start), does the rest: the sound
// server's connection and the engine's start on the first word, then each word's
// synthesis and playback. A speak while a word is being said stops it and says the
// new one; presses while the engine starts do not pile up (only the latest waits).
// Destruction stops the word and joins the worker, within the playback's limits.
//
// A failure of the latest word is kept for poll(), which the window calls on its
// own thread (from a timer) until the word is no longer busy; it also goes to
// SpeakerEvents::failed, on the worker thread. A stopped or replaced word reports
// nothing. The speaker holds no text for the user: the window turns the failure's
// kind into its own sentence (app/speech_failure_text.h).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "speech/playback.h"
#include "speech/speech_failure.h"
#include "speech/synthesizer.h"

namespace speech {

struct SpeakerOptions {
  SynthesizerOptions synthesis;
  PlaybackOptions playback;
};

// Each is called on the worker thread, so none may touch the toolkit; any may be empty.
struct SpeakerEvents {
  std::function<void()> started;  // a word's first samples went to the sound server
  std::function<void(const SpeechFailure&)> failed;
  // The text about to reach the engine, as it goes there: the phoneme string a
  // speak() was given, or the Czech letters a speak_letters() kept.
  std::function<void(const std::string& input)> synthesizing = {};
};

class Speaker {
 public:
  explicit Speaker(SpeakerOptions options = {}, SpeakerEvents events = {});
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Says `phonemes`, a phoneme string in espeak-ng's notation (without "[[ ]]"):
  // refused with kNothingToSpeak unless check_phonemes accepts it.
  void speak(std::string phonemes);
  // Says the Czech letters of `word` by espeak-ng's own reading of them.
  void speak_letters(std::string word);
  // Stops the word being said, and the one waiting.
  void stop();

  struct Progress {
    bool busy;  // a word is waiting, being made or being played
    std::optional<SpeechFailure> failure;
  };
  // Whether a word is on its way (from a speak until its word has been said, stopped
  // or has failed), and the latest word's failure, given once (a new speak clears
  // it). Read together: the poll that first sees busy false has seen the failure.
  Progress poll();
  bool busy() const;

 private:
  enum class Input { kPhonemes, kLetters };
  struct Request {
    Input input;
    std::string text;
    std::stop_token stop;
  };

  void enqueue(Input input, std::string text);
  void run(std::stop_token quit);
  void say(const Request& request);
  void report(const Request& request, const SpeechFailure& failure);

  SpeakerEvents events_;
  Synthesizer synthesizer_;  // on the worker thread only
  Playback playback_;        // on the worker thread only

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<Request> pending_;        // guarded by mutex_
  std::stop_source current_;              // guarded: the latest word's
  bool busy_ = false;                     // guarded
  std::optional<SpeechFailure> failure_;  // guarded
  std::jthread worker_;                   // last: it uses everything above
};

}  // namespace speech
