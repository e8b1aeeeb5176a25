#include "speech/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stop_token>
#include <string>

#include "pulse_server.h"
#include "scratch_folder.h"
#include "test_helpers.h"

namespace speech {
namespace {

double rms(const Waveform& sound) {
  double sum = 0;
  for (const auto s : sound.samples) sum += static_cast<double>(s) * s;
  return sound.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(sound.samples.size()));
}

struct WordCase {
  const char* name;
  std::string phonemes;
  int min_ms;  // how long the word sounds, roughly: 130-300 ms a syllable at the
  int max_ms;  // speed of a learner's voice
};

class SynthesisOfAWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(SynthesisOfAWordTest, IsSoundOfThePlausibleLength) {
  Synthesizer synthesizer;
  const Synthesis synthesis = synthesizer.synthesize_phonemes(GetParam().phonemes);
  ASSERT_TRUE(synthesis.ok()) << synthesis.failure->detail;
  EXPECT_EQ(synthesis.sound.sample_rate, 22050);
  EXPECT_GT(rms(synthesis.sound), 1000) << "silent";
  const double ms = czt_test::sounding_ms(synthesis.sound.samples, synthesis.sound.sample_rate);
  EXPECT_GE(ms, GetParam().min_ms);
  EXPECT_LE(ms, GetParam().max_ms);
  EXPECT_LE(synthesis.sound.duration().count(), ms + 300) << "long silence around the word";
}

INSTANTIATE_TEST_SUITE_P(Words, SynthesisOfAWordTest,
                         ::testing::Values(WordCase{"OneSyllable", "hR'at", 200, 600},
                                           WordCase{"TwoSyllables", "pR^'i:tel", 300, 900},
                                           WordCase{"ThreeSyllables", "t'exn^ika", 350, 1100},
                                           WordCase{"SixSyllables", "'ne:po,R^ijatelski:", 700,
                                                    2000}),
                         czt_test::CaseName());

TEST(Synthesis, LongerWordsGiveLongerSounds) {
  Synthesizer synthesizer;
  const char* words[] = {"'pes", "'jabl-ko", "t'exn^ika", "'ne:po,R^ijatelski:"};
  int last = 0;
  for (const char* word : words) {
    const Synthesis synthesis = synthesizer.synthesize_phonemes(word);
    ASSERT_TRUE(synthesis.ok()) << word;
    EXPECT_GT(static_cast<int>(synthesis.sound.samples.size()), last * 11 / 10) << word;
    last = static_cast<int>(synthesis.sound.samples.size());
  }
}

TEST(Synthesis, PhonemesAreSaidAsWritten) {
  // The length mark lengthens the vowel: the input is read as phonemes, not as the
  // letters p and a.
  Synthesizer synthesizer;
  const Synthesis short_vowel = synthesizer.synthesize_phonemes("p'a");
  const Synthesis long_vowel = synthesizer.synthesize_phonemes("p'a:");
  ASSERT_TRUE(short_vowel.ok());
  ASSERT_TRUE(long_vowel.ok());
  EXPECT_GT(long_vowel.sound.samples.size(), short_vowel.sound.samples.size() * 12 / 10);
}

TEST(Synthesis, RefusedPhonemesReachNoEngine) {
  Synthesizer synthesizer;
  for (const char* phonemes : {"a]] ahoj [[a", "", "<speak>a</speak>", "\xc5\x99"}) {
    const Synthesis synthesis = synthesizer.synthesize_phonemes(phonemes);
    ASSERT_FALSE(synthesis.ok()) << phonemes;
    EXPECT_EQ(synthesis.failure->kind, SpeechFailureKind::kNothingToSpeak);
    EXPECT_TRUE(synthesis.sound.samples.empty());
  }
}

TEST(Synthesis, LettersOutsideCzechAreDropped) {
  Synthesizer synthesizer;
  const Synthesis word = synthesizer.synthesize_letters("hrad");
  ASSERT_TRUE(word.ok());
  EXPECT_GT(rms(word.sound), 1000);
  // Said, the digits and the brackets would make the sound several times longer.
  for (const char* noisy : {"Hrad 12!", "[[hrad]]", "<b>hrad"}) {
    const Synthesis synthesis = synthesizer.synthesize_letters(noisy);
    ASSERT_TRUE(synthesis.ok()) << noisy;
    EXPECT_NEAR(static_cast<double>(synthesis.sound.samples.size()),
                static_cast<double>(word.sound.samples.size()),
                static_cast<double>(word.sound.samples.size()) * 0.25)
        << noisy;
  }
}

TEST(Synthesis, AWordWithoutCzechLettersIsNotSaid) {
  Synthesizer synthesizer;
  for (const char* word : {"", "123", "犬", "?!"}) {
    const Synthesis synthesis = synthesizer.synthesize_letters(word);
    ASSERT_FALSE(synthesis.ok()) << word;
    EXPECT_EQ(synthesis.failure->kind, SpeechFailureKind::kNothingToSpeak);
  }
}

TEST(Synthesis, AStoppedSynthesisEndsWithoutSound) {
  Synthesizer synthesizer;
  std::stop_source stop;
  stop.request_stop();
  const Synthesis synthesis =
      synthesizer.synthesize_phonemes("'ne:po,R^ijatelski:", stop.get_token());
  EXPECT_TRUE(synthesis.ok());
  EXPECT_TRUE(synthesis.sound.samples.empty());
}

TEST(Synthesis, SoundsAreCutAtTheLimit) {
  SynthesizerOptions options;
  options.max_duration = std::chrono::seconds(1);
  Synthesizer synthesizer(options);
  const Synthesis synthesis = synthesizer.synthesize_phonemes(
      "'ne:po,R^ijatelski: 'ne:po,R^ijatelski: 'ne:po,R^ijatelski:");
  ASSERT_TRUE(synthesis.ok());
  EXPECT_EQ(synthesis.sound.samples.size(), 22050u);
}

// The engine is the process's: each of these runs in a process of its own (a death
// test's), where the engine has not started yet.
class EngineStartTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineStartTest, MissingDataFailsAndIsTriedAgain) {
  // A folder without the data (a missing folder is passed over for the usual one).
  czt_test::ScratchFolder empty;
  ASSERT_FALSE(empty.path().empty());
  EXPECT_EXIT(
      {
        SynthesizerOptions broken;
        broken.engine.data_path = empty.path();
        const Synthesis failed = Synthesizer(broken).synthesize_phonemes("hR'at");
        if (failed.ok() || failed.failure->kind != SpeechFailureKind::kEngine) std::exit(2);
        if (failed.failure->detail.empty()) std::exit(3);
        // The data in place now: the next use starts the engine.
        if (!Synthesizer().synthesize_phonemes("hR'at").ok()) std::exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineStartTest, MissingVoiceFails) {
  EXPECT_EXIT(
      {
        SynthesizerOptions options;
        options.engine.voice = "no-such-voice";
        const Synthesis failed = Synthesizer(options).synthesize_phonemes("hR'at");
        std::exit(!failed.ok() && failed.failure->kind == SpeechFailureKind::kVoice ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace speech
