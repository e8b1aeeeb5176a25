// Playback through the Windows waveOut API, from memory: each play opens the
// default output device, hands it the whole sound and waits for it on an event,
// so the connect step only checks that a device exists. A stop resets the device,
// which drops what it still holds.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <cstdint>
#include <string>
#include <utility>

#include "speech/playback.h"

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;

std::string device_error(MMRESULT result) {
  char buffer[MAXERRORLENGTH] = "";
  if (waveOutGetErrorTextA(result, buffer, sizeof buffer) != MMSYSERR_NOERROR) {
    return "waveOut error " + std::to_string(result);
  }
  return buffer;
}

// A Windows handle closed when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

struct Playback::Impl {
  PlaybackOptions options;
};

Playback::Playback(PlaybackOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

Playback::~Playback() = default;

std::optional<SpeechFailure> Playback::connect(std::stop_token) {
  if (waveOutGetNumDevs() == 0) {
    return SpeechFailure{SpeechFailureKind::kNoSoundOutput, "no sound output device"};
  }
  return std::nullopt;
}

std::optional<SpeechFailure> Playback::play(const Waveform& sound, std::stop_token stop,
                                            const std::function<void()>& started) {
  if (sound.samples.empty() || sound.sample_rate <= 0 || stop.stop_requested()) {
    return std::nullopt;
  }
  if (auto failure = connect()) return failure;
  Handle done(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  Handle stopped(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (done.get() == nullptr || stopped.get() == nullptr) {
    return SpeechFailure{SpeechFailureKind::kPlayback, "cannot create an event"};
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(sound.sample_rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  HWAVEOUT device = nullptr;
  MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format,
                                reinterpret_cast<DWORD_PTR>(done.get()), 0, CALLBACK_EVENT);
  if (result != MMSYSERR_NOERROR) {
    return SpeechFailure{SpeechFailureKind::kNoSoundOutput, device_error(result)};
  }
  WAVEHDR header{};
  // waveOut takes a writable pointer but only reads the samples.
  header.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(sound.samples.data()));
  header.dwBufferLength = static_cast<DWORD>(sound.samples.size() * sizeof(std::int16_t));
  std::optional<SpeechFailure> failure;
  result = waveOutPrepareHeader(device, &header, sizeof header);
  if (result == MMSYSERR_NOERROR) result = waveOutWrite(device, &header, sizeof header);
  if (result != MMSYSERR_NOERROR) {
    failure = SpeechFailure{SpeechFailureKind::kPlayback, device_error(result)};
  } else {
    if (started) started();
    std::stop_callback wake(stop, [&stopped] { SetEvent(stopped.get()); });
    const auto deadline = Clock::now() + sound.duration() + impl_->options.play_margin;
    const HANDLE events[] = {done.get(), stopped.get()};
    while ((header.dwFlags & WHDR_DONE) == 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        failure = SpeechFailure{SpeechFailureKind::kPlayback, "the sound device stalled"};
        break;
      }
      if (WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(left)) == WAIT_OBJECT_0 + 1) {
        break;
      }
    }
  }
  // Stops a word still playing; the header is then done and may be released.
  waveOutReset(device);
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  return failure;
}

}  // namespace speech
