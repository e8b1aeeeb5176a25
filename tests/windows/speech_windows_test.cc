// Speech as the zip ships it: espeak-ng's DLL with only the Czech voice's data (the
// unzipped folder, which the runner names in CZT_UNZIPPED_FOLDER), started by the
// program's own engine (speech/espeak_engine.h) from a folder whose name is not
// ASCII, synthesising the transcription's phonemes into memory; and the sound output
// without a device (the runner gives Wine no audio driver): the reason at once, no
// wait, from the playback and from the speaker the window owns.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "speech/czech_phonology.h"
#include "speech/espeak_phonemes.h"
#include "speech/playback.h"
#include "speech/speaker.h"
#include "speech/synthesizer.h"

namespace speech {
namespace {

namespace fs = std::filesystem;

fs::path unzipped_folder() {
  const char* folder = std::getenv("CZT_UNZIPPED_FOLDER");
  return folder != nullptr ? fs::path(folder) : fs::path();
}

TEST(SpeechDataInTheZip, IsTheCzechVoicesAloneNoOtherLanguage) {
  const fs::path data = unzipped_folder() / "espeak-ng-data";
  ASSERT_TRUE(fs::is_directory(data)) << data.string();
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), data).generic_string());
  EXPECT_EQ(files, (std::set<std::string>{"cs_dict", "intonations", "lang/zlw/cs", "phondata",
                                          "phonindex", "phontab"}));
}

// The engine is the process's: started once, from a copy of the zip's data in a
// folder with Czech and Japanese letters, as the program starts it from its own.
class EspeakOnWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ =
        fs::temp_directory_path() / (L"Jiří チェコ語 " + std::to_wstring(GetCurrentProcessId()));
    std::error_code error;
    fs::remove_all(folder_, error);
    fs::create_directories(folder_, error);
    fs::copy(unzipped_folder() / "espeak-ng-data", folder_ / "espeak-ng-data",
             fs::copy_options::recursive, error);
  }
  static void TearDownTestSuite() {
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  // The program's manifest makes UTF-8 the process's code page, which espeak-ng's
  // narrow file names then use.
  static SynthesizerOptions options() {
    SynthesizerOptions options;
    const std::u8string utf8 = folder_.u8string();
    options.engine.data_path.assign(utf8.begin(), utf8.end());
    return options;
  }

  static inline fs::path folder_;
};

// The share of 10 ms stretches that carry sound.
double voiced_share(const std::vector<int16_t>& samples, int sample_rate) {
  const size_t stretch = sample_rate / 100;
  size_t stretches = 0;
  size_t voiced = 0;
  for (size_t start = 0; start + stretch <= samples.size(); start += stretch, ++stretches) {
    auto loudest = std::max_element(samples.begin() + start, samples.begin() + start + stretch,
                                    [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    if (std::abs(*loudest) > 1000) ++voiced;
  }
  return stretches == 0 ? 0 : static_cast<double>(voiced) / stretches;
}

TEST_F(EspeakOnWindows, SpeaksTheTranscriptionsPhonemesIntoMemoryForTheWordsLength) {
  // Spelt out letter by letter (phoneme input not taken as such) a word lasts
  // seconds; one syllable is a fraction of three.
  struct Case {
    const char* word;
    double shortest_s;
    double longest_s;
  };
  Synthesizer synthesizer(options());
  ASSERT_FALSE(synthesizer.prepare()) << "espeak-ng found no data in " << folder_.string();
  for (const Case& c : {Case{"po", 0.1, 0.35}, Case{"podobat", 0.35, 0.9}}) {
    SCOPED_TRACE(c.word);
    const Synthesis synthesis = synthesizer.synthesize_phonemes(espeak_input(phonemes(c.word)));
    ASSERT_TRUE(synthesis.ok()) << synthesis.failure->detail;
    const double seconds =
        static_cast<double>(synthesis.sound.samples.size()) / synthesis.sound.sample_rate;
    EXPECT_GE(seconds, c.shortest_s);
    EXPECT_LE(seconds, c.longest_s);
    EXPECT_GE(voiced_share(synthesis.sound.samples, synthesis.sound.sample_rate), 0.5);
  }
}

TEST(PlaybackOnWindows, WithoutADeviceGivesTheReasonAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  Playback playback;
  const auto failure = playback.connect();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, SpeechFailureKind::kNoSoundOutput);
  EXPECT_EQ(failure->detail, "no sound output device");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SpeakerOnWindows, WithoutADeviceReportsItAndEndsTheWord) {
  Speaker speaker;
  const auto start = std::chrono::steady_clock::now();
  speaker.speak(espeak_input(phonemes("technika")));
  Speaker::Progress progress{true, std::nullopt};
  while (progress.busy && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Speaker::Progress now = speaker.poll();
    if (now.failure) progress.failure = now.failure;
    progress.busy = now.busy;
  }
  EXPECT_FALSE(progress.busy) << "the word never ended";
  ASSERT_TRUE(progress.failure);
  EXPECT_EQ(progress.failure->kind, SpeechFailureKind::kNoSoundOutput);
}

}  // namespace
}  // namespace speech
