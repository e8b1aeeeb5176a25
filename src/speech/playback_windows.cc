// The Windows waveform API (winmm's waveOut*) on the default output device
// (WAVE_MAPPER). A word is one buffer: it is handed over whole and played from
// this process's memory, and the device's event says when it is done.
#include <windows.h>

#include <mmsystem.h>

#include <chrono>

#include "speech/playback.h"

namespace speech {

namespace {

// How often a playing word looks at its stop flag: a press that stops one word to
// speak the next is answered within this.
constexpr DWORD kStopPollMilliseconds = 10;
// How long past a word's own length the device may take to report it done before
// it counts as stuck (a driver that never answers must not hold the speaker).
constexpr std::chrono::milliseconds kDoneGrace{2000};
// The format asked about when the device is looked for; espeak-ng's rate.
constexpr int kProbeSampleRate = 22050;

WAVEFORMATEX mono_16_bit(int sample_rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(sample_rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

std::string failure(const char* what, MMRESULT result) {
  return std::string(what) + " (waveOut error " + std::to_string(result) + ")";
}

class WaveOutPlayback : public Playback {
 public:
  explicit WaveOutPlayback(HANDLE done) : done_(done) {}
  ~WaveOutPlayback() override {
    close_device();
    CloseHandle(done_);
  }

  bool play(const std::vector<int16_t>& samples, int sample_rate, const std::atomic<bool>& stop,
            std::string* reason) override {
    if (samples.empty() || stop) return true;
    if (sample_rate <= 0) {
      *reason = "no sample rate";
      return false;
    }
    if (!open_device(sample_rate, reason)) return false;

    WAVEHDR header{};
    // The device only reads the buffer; the API's pointer is not const.
    header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(samples.data()));
    header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(int16_t));
    ResetEvent(done_);
    MMRESULT result = waveOutPrepareHeader(device_, &header, sizeof header);
    if (result != MMSYSERR_NOERROR) {
      *reason = failure("the sound device refused the sound", result);
      close_device();
      return false;
    }
    result = waveOutWrite(device_, &header, sizeof header);
    bool played = result == MMSYSERR_NOERROR;
    if (!played) *reason = failure("the sound device refused the sound", result);

    auto length = std::chrono::milliseconds(samples.size() * 1000 / sample_rate);
    auto deadline = std::chrono::steady_clock::now() + length + kDoneGrace;
    bool reset = !played;
    while (played && (header.dwFlags & WHDR_DONE) == 0) {
      if (!reset && (stop || std::chrono::steady_clock::now() > deadline)) {
        if (!stop) {
          *reason = "the sound device did not finish playing";
          played = false;
        }
        // Marks the buffer done at once; the loop then ends.
        waveOutReset(device_);
        reset = true;
      }
      WaitForSingleObject(done_, kStopPollMilliseconds);
    }
    waveOutUnprepareHeader(device_, &header, sizeof header);
    // A device that failed is opened anew for the next word.
    if (!played) close_device();
    return played;
  }

 private:
  bool open_device(int sample_rate, std::string* reason) {
    if (device_ != nullptr && sample_rate == sample_rate_) return true;
    close_device();
    WAVEFORMATEX format = mono_16_bit(sample_rate);
    MMRESULT result = waveOutOpen(&device_, WAVE_MAPPER, &format,
                                  reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
      device_ = nullptr;
      *reason = failure("the sound device could not be opened", result);
      return false;
    }
    sample_rate_ = sample_rate;
    return true;
  }

  void close_device() {
    if (device_ == nullptr) return;
    waveOutReset(device_);
    waveOutClose(device_);
    device_ = nullptr;
  }

  HANDLE done_;
  HWAVEOUT device_ = nullptr;
  int sample_rate_ = 0;
};

}  // namespace

std::unique_ptr<Playback> Playback::open(std::string* reason) {
  if (waveOutGetNumDevs() == 0) {
    *reason = "no sound output device";
    return nullptr;
  }
  WAVEFORMATEX format = mono_16_bit(kProbeSampleRate);
  MMRESULT result = waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY);
  if (result != MMSYSERR_NOERROR) {
    *reason = failure("the sound device cannot play speech", result);
    return nullptr;
  }
  HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (done == nullptr) {
    *reason = "no event for the sound device";
    return nullptr;
  }
  return std::make_unique<WaveOutPlayback>(done);
}

}  // namespace speech
