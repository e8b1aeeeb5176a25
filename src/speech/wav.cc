#include "speech/wav.h"

#include <cstdint>
#include <cstdio>

#include "text/stable_hash.h"

namespace speech {
namespace {

void put_u16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xff);
}

}  // namespace

std::string wav_file(const Waveform& sound) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBytesPerSample = 2;
  const auto rate = static_cast<std::uint32_t>(sound.sample_rate > 0 ? sound.sample_rate : 0);
  const auto data_bytes = static_cast<std::uint32_t>(sound.samples.size() * kBytesPerSample);
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  put_u32(out, 36 + data_bytes);
  out += "WAVE";
  out += "fmt ";
  put_u32(out, 16);  // the size of a PCM format chunk
  put_u16(out, 1);   // PCM
  put_u16(out, kChannels);
  put_u32(out, rate);
  put_u32(out, rate * kChannels * kBytesPerSample);  // bytes a second
  put_u16(out, kChannels * kBytesPerSample);         // bytes a frame
  put_u16(out, 8 * kBytesPerSample);                 // bits a sample
  out += "data";
  put_u32(out, data_bytes);
  for (const std::int16_t s : sound.samples) put_u16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::string sound_file_name(std::string_view phonemes) {
  const std::uint64_t hash = text::stable_hash(phonemes);
  char name[48];
  std::snprintf(name, sizeof name, "czech-tables-%016llx.wav",
                static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace speech
