// Plays synthesised speech: 16-bit mono samples held in memory, handed to the
// platform's sound output (PulseAudio's API on Linux, the Windows waveform API on
// Windows). A caller may rely on play() returning once the sound has been heard
// or `stop` was seen (promptly, from another thread), and on every failure coming
// back as false with a short English reason, never as a wait without end.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace speech {

// One connection to the sound output, used by one thread at a time.
class Playback {
 public:
  // The connection; null with `*reason` set when there is no sound server or device.
  static std::unique_ptr<Playback> open(std::string* reason);

  virtual ~Playback() = default;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Plays `samples` at `sample_rate` Hz, blocking until they have been played or
  // `stop` turned true; true when played or stopped, false with `*reason` set when
  // the output failed.
  virtual bool play(const std::vector<int16_t>& samples, int sample_rate,
                    const std::atomic<bool>& stop, std::string* reason) = 0;

 protected:
  Playback() = default;
};

}  // namespace speech
