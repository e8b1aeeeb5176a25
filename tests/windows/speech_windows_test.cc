// Speech as the zip ships it: espeak-ng's DLL with only the Czech voice's data
// (the unzipped folder, which the runner names in CZT_UNZIPPED_FOLDER), synthesising
// a word from phoneme input into memory, from a folder whose name is not ASCII; and
// the sound output without a device (the runner gives Wine no audio driver): the
// reason at once, no wait.
#include <gtest/gtest.h>

#include <windows.h>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "speech/playback.h"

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

// espeak-ng hands the samples to one global callback.
std::vector<int16_t> synthesised;

int collect(short* samples, int count, espeak_EVENT*) {
  if (samples != nullptr) synthesised.insert(synthesised.end(), samples, samples + count);
  return 0;  // go on
}

class EspeakOnWindows : public ::testing::Test {
 protected:
  // The engine is set up once per process, as the program does.
  static void SetUpTestSuite() {
    folder_ =
        fs::temp_directory_path() / (L"Jiří チェコ語 " + std::to_wstring(GetCurrentProcessId()));
    std::error_code error;
    fs::remove_all(folder_, error);
    fs::create_directories(folder_, error);
    fs::copy(unzipped_folder() / "espeak-ng-data", folder_ / "espeak-ng-data",
             fs::copy_options::recursive, error);
    // The program's manifest makes UTF-8 the process's code page, which espeak-ng's
    // narrow file names then use.
    const std::u8string utf8 = folder_.u8string();
    const std::string path(utf8.begin(), utf8.end());
    sample_rate_ =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, path.c_str(), espeakINITIALIZE_DONT_EXIT);
    if (sample_rate_ <= 0) return;
    espeak_SetSynthCallback(collect);
    voice_ = espeak_SetVoiceByName("cs");
  }
  static void TearDownTestSuite() {
    if (sample_rate_ > 0) espeak_Terminate();
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  void SetUp() override {
    ASSERT_GT(sample_rate_, 0) << "espeak-ng found no data in " << folder_.string();
    ASSERT_EQ(voice_, EE_OK) << "no Czech voice";
  }

  static std::vector<int16_t> speak(const std::string& phonemes) {
    synthesised.clear();
    EXPECT_EQ(espeak_Synth(phonemes.c_str(), phonemes.size() + 1, 0, POS_CHARACTER, 0,
                           espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr),
              EE_OK);
    return synthesised;
  }

  static inline fs::path folder_;
  static inline int sample_rate_ = 0;
  static inline espeak_ERROR voice_ = EE_INTERNAL_ERROR;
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

TEST_F(EspeakOnWindows, SpeaksCzechPhonemesIntoMemoryForTheWordsLength) {
  // Spelt out letter by letter (phoneme input not taken as such) a word lasts
  // seconds; one syllable is a fraction of three.
  struct Case {
    const char* phonemes;
    double shortest_s;
    double longest_s;
  };
  for (const Case& c : {Case{"[[p'o]]", 0.1, 0.35}, Case{"[[p'o|d|o|b|a|t]]", 0.35, 0.9}}) {
    SCOPED_TRACE(c.phonemes);
    const std::vector<int16_t> samples = speak(c.phonemes);
    const double seconds = static_cast<double>(samples.size()) / sample_rate_;
    EXPECT_GE(seconds, c.shortest_s);
    EXPECT_LE(seconds, c.longest_s);
    EXPECT_GE(voiced_share(samples, sample_rate_), 0.5);
  }
}

TEST(PlaybackOnWindows, WithoutADeviceGivesTheReasonAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  std::string reason;
  const std::unique_ptr<Playback> playback = Playback::open(&reason);
  EXPECT_EQ(playback, nullptr);
  EXPECT_EQ(reason, "no sound output device");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace speech
