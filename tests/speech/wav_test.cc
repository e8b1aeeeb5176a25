#include "speech/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "speech/czech_phonology.h"
#include "speech/espeak_phonemes.h"
#include "speech/wav_synthesis.h"

namespace speech {
namespace {

std::uint32_t u32_at(const std::string& bytes, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

std::uint16_t u16_at(const std::string& bytes, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

// A reader of the header's fields, as a player reads them.
void expect_pcm_header(const std::string& wav, std::uint32_t rate, std::uint32_t samples) {
  ASSERT_EQ(wav.size(), 44 + 2 * samples);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(u32_at(wav, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32_at(wav, 16), 16u);
  EXPECT_EQ(u16_at(wav, 20), 1u);  // PCM
  EXPECT_EQ(u16_at(wav, 22), 1u);  // mono
  EXPECT_EQ(u32_at(wav, 24), rate);
  EXPECT_EQ(u32_at(wav, 28), rate * 2);
  EXPECT_EQ(u16_at(wav, 32), 2u);
  EXPECT_EQ(u16_at(wav, 34), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(u32_at(wav, 40), 2 * samples);
}

TEST(WavFile, HoldsTheSamplesLittleEndianAfterAPcmHeader) {
  const Waveform sound{{0, 1, -1, 0x1234, -32768, 32767}, 22050};
  const std::string wav = wav_file(sound);
  expect_pcm_header(wav, 22050, 6);
  const std::string data = wav.substr(44);
  EXPECT_EQ(data, std::string("\x00\x00\x01\x00\xff\xff\x34\x12\x00\x80\xff\x7f", 12));
}

TEST(WavFile, WithoutSamplesIsTheHeaderAlone) {
  expect_pcm_header(wav_file(Waveform{{}, 16000}), 16000, 0);
}

TEST(SoundFileName, IsTheFnv1aHashOfThePhonemes) {
  // The hash's published test values: the offset basis for nothing, and "a".
  EXPECT_EQ(sound_file_name(""), "czech-tables-cbf29ce484222325.wav");
  EXPECT_EQ(sound_file_name("a"), "czech-tables-af63dc4c8601ec8c.wav");
  // One name per phoneme string, the same however often it is asked.
  std::set<std::string> names;
  for (const char* word : {"hrad", "hradu", "hrady", "děti", "dítě", "podobat se", "podobá se"})
    names.insert(sound_file_name(espeak_input(phonemes(word))));
  EXPECT_EQ(names.size(), 7u);
  EXPECT_EQ(sound_file_name("h|R|'a|t"), sound_file_name(std::string("h|R|'a|t")));
  EXPECT_NE(sound_file_name("t|s"), sound_file_name("ts"));
}

TEST(WavBytes, IsTheSynthesisedWordAsAFile) {
  Synthesizer synthesizer;
  const WavBytes wav = wav_bytes(espeak_input(phonemes("přítel")), synthesizer);
  ASSERT_TRUE(wav.ok()) << wav.failure->detail;
  ASSERT_GT(wav.bytes.size(), 44u);
  const std::uint32_t samples = (static_cast<std::uint32_t>(wav.bytes.size()) - 44) / 2;
  expect_pcm_header(wav.bytes, 22050, samples);
  // Two syllables: well over a quarter of a second, under two seconds.
  EXPECT_GT(samples, 22050u / 4);
  EXPECT_LT(samples, 22050u * 2);
  int loud = 0;
  for (std::uint32_t i = 0; i < samples; ++i)
    loud += std::abs(static_cast<std::int16_t>(u16_at(wav.bytes, 44 + 2 * i))) > 1000;
  EXPECT_GT(loud, 1000) << "silent";
}

TEST(WavBytes, RefusedPhonemesGiveNoFile) {
  Synthesizer synthesizer;
  for (const char* phonemes : {"", "a]] ahoj [[a", "\xc5\x99"}) {
    const WavBytes wav = wav_bytes(phonemes, synthesizer);
    ASSERT_FALSE(wav.ok()) << phonemes;
    EXPECT_EQ(wav.failure->kind, SpeechFailureKind::kNothingToSpeak);
    EXPECT_TRUE(wav.bytes.empty());
  }
}

}  // namespace
}  // namespace speech
