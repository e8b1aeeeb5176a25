// Plays a sound from memory through the platform's sound output: the PulseAudio API
// on Linux (playback_pulse.cc; PipeWire desktops serve it through pipewire-pulse),
// the waveOut API on Windows (playback_windows.cc).
//
// A Playback is used from one thread at a time (the speaker's worker); a play is
// stopped from any other thread through its stop token, and then ends within a few
// milliseconds, the sound server dropping what it still holds. The connection to the
// sound server is made on the first play (or connect()), never starts a server, and
// is given up after connect_time_limit; it is kept for the next plays, and made
// again when it was lost. No call waits longer than its limits: no server, a server
// that does not answer or one that stalls mid-word all end in a SpeechFailure.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "speech/speech_failure.h"
#include "speech/waveform.h"

namespace speech {

struct PlaybackOptions {
  // The sound server; "" for the usual one (PULSE_SERVER, or the session's own).
  std::string server;
  // How long a connection attempt may take. A local server answers within a few
  // milliseconds; in a session without one (a remote login, Xvfb) the window reports
  // it at once instead of waiting.
  std::chrono::milliseconds connect_time_limit{1000};
  // How much longer than the sound itself a play may take before it is given up as
  // stalled.
  std::chrono::milliseconds play_margin{3000};
  // How much sound the server is asked to hold ahead of what it plays: little, so
  // that a word starts at once, yet enough that a busy machine makes no gap.
  std::chrono::milliseconds buffer_ahead{100};
  // How long an ended play waits for the server to hear of its end (it then drops
  // what it still holds of a stopped word).
  std::chrono::milliseconds stop_flush_limit{100};
  // The name the sound server's mixer shows for this program.
  std::string application_name = "czech-tables";
};

class Playback {
 public:
  explicit Playback(PlaybackOptions options = {});
  ~Playback();  // closes the connection
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Connects to the sound server unless connected: null when connected,
  // kNoSoundOutput with the server's reason otherwise (also when `stop` ended the
  // attempt).
  std::optional<SpeechFailure> connect(std::stop_token stop = {});

  // Plays `sound` to its end (returns when the server has played it) or until `stop`
  // is requested, connecting first when needed; calls `started` on this thread once
  // the first samples are handed to the sound server. Null when the sound was played
  // or stopped; kNoSoundOutput or kPlayback otherwise.
  std::optional<SpeechFailure> play(const Waveform& sound, std::stop_token stop = {},
                                    const std::function<void()>& started = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace speech
