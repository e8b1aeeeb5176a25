// A synthesised sound held in memory: 16-bit signed mono samples at the rate the
// synthesiser made them (espeak-ng's own rate, 22050 Hz for its voices).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace speech {

struct Waveform {
  std::vector<std::int16_t> samples;
  int sample_rate = 0;

  std::chrono::milliseconds duration() const {
    if (sample_rate <= 0) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(static_cast<long long>(samples.size()) * 1000 / sample_rate);
  }
};

}  // namespace speech
