// A PulseAudio sound server of the calling test's own: Debian's pulseaudio run as a
// plain process (never the system service), with a null sink and one socket in a
// scratch folder, its runtime, state and home folders there too, and no D-Bus; a
// pacat playing silence keeps the sink as prompt as a sound card's. The
// test points this process at it (PULSE_SERVER) and records what the sink plays
// from its monitor with parec.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace czt_test {

class PulseServer {
 public:
  // Starts the server in `folder` and waits until it answers (at most 10 s).
  explicit PulseServer(const std::string& folder);
  ~PulseServer();  // ends the server
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // True once the server answers.
  bool ready() const { return ready_; }
  // The server's address, for PULSE_SERVER: "unix:<folder>/native".
  const std::string& address() const { return address_; }
  // Ends the server at once (SIGKILL), as a crash would.
  void kill_now();
  // What the server wrote to its log.
  std::string log() const;

 private:
  std::string folder_;
  std::string address_;
  pid_t pid_ = -1;
  pid_t keep_awake_ = -1;  // pacat playing silence
  bool ready_ = false;
};

// parec recording the null sink's monitor as 16-bit mono samples at `rate`.
class MonitorRecording {
 public:
  // Starts parec and waits until the server lists its stream (at most 10 s).
  MonitorRecording(const PulseServer& server, const std::string& file, int rate);
  ~MonitorRecording();
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;

  bool recording() const { return recording_; }
  // Ends the recording and returns its samples.
  std::vector<std::int16_t> finish();

 private:
  std::string file_;
  pid_t pid_ = -1;
  bool recording_ = false;
};

// Where the sound is in `samples`: the time from the first to the last sample
// louder than `threshold`, in milliseconds at `rate`; 0 when none is.
double sounding_ms(const std::vector<std::int16_t>& samples, int rate, int threshold = 500);

// Points this process's sound clients at `address` (setenv PULSE_SERVER).
void use_sound_server(const std::string& address);

}  // namespace czt_test
