#include "app/speech_failure_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_helpers.h"

namespace app {
namespace {

using speech::SpeechFailure;
using speech::SpeechFailureKind;

struct SpeechFailureCase {
  const char* name;
  SpeechFailure failure;
  std::string text;
};

class SpeechFailureTextTest : public ::testing::TestWithParam<SpeechFailureCase> {};

TEST_P(SpeechFailureTextTest, IsOneStatusLine) {
  EXPECT_EQ(speech_failure_text(GetParam().failure), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SpeechFailureTextTest,
    ::testing::Values(
        SpeechFailureCase{"NoServer",
                          {SpeechFailureKind::kNoSoundOutput, "Connection refused"},
                          "音声を再生できません：サウンドサーバーか音声出力装置に接続できません"
                          "（Connection refused）"},
        SpeechFailureCase{"NoDetail",
                          {SpeechFailureKind::kPlayback, ""},
                          "音声を再生できません：再生が途中で止まりました"},
        // The refusal quotes the program's own phoneme string: not for the user.
        SpeechFailureCase{"RefusedWordShowsNoDetail",
                          {SpeechFailureKind::kNothingToSpeak, "phoneme string holds ']'"},
                          "音声を再生できません：発音できる文字がありません"},
        SpeechFailureCase{"DetailOnOneLine",
                          {SpeechFailureKind::kEngine, "No such file\nor directory\t"},
                          "音声を再生できません：音声合成エンジン（espeak-ng）を起動できません"
                          "（No such file or directory ）"},
        SpeechFailureCase{"LineSeparatorsInTheDetail",
                          {SpeechFailureKind::kPlayback, "a\u2028b\u0085c"},
                          "音声を再生できません：再生が途中で止まりました（a b c）"},
        SpeechFailureCase{"IllFormedDetail",
                          {SpeechFailureKind::kVoice, "cs: \xff"},
                          "音声を再生できません：チェコ語の音声データがありません（cs: \uFFFD）"}),
    czt_test::CaseName());

TEST(SpeechFailureText, LongDetailIsCut) {
  const std::string text =
      speech_failure_text({SpeechFailureKind::kSynthesis, std::string(500, 'x')});
  EXPECT_EQ(text, std::string("音声を再生できません：音声を合成できませんでした（") +
                      std::string(kMaxSpeechDetailChars, 'x') + "…）");
}

TEST(SpeechFailureText, ABuildWithoutSpeechSaysSoInTheSameWords) {
  EXPECT_EQ(std::string(kNoSpeechText).rfind(kSpeechFailurePrefix, 0), 0u);
}

TEST(SpeechFailureText, EachKindHasItsOwnReason) {
  std::set<std::string> reasons;
  for (auto kind : {SpeechFailureKind::kNothingToSpeak, SpeechFailureKind::kEngine,
                    SpeechFailureKind::kVoice, SpeechFailureKind::kSynthesis,
                    SpeechFailureKind::kNoSoundOutput, SpeechFailureKind::kPlayback}) {
    reasons.insert(std::string(speech_failure_reason(kind)));
  }
  EXPECT_EQ(reasons.size(), 6u);
}

}  // namespace
}  // namespace app
