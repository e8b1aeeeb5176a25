#include "app/speech_failure_text.h"

#include "text/one_line.h"
#include "text/utf8.h"

namespace app {

std::string_view speech_failure_reason(speech::SpeechFailureKind kind) {
  using speech::SpeechFailureKind;
  switch (kind) {
    case SpeechFailureKind::kNothingToSpeak:
      return "発音できる文字がありません";
    case SpeechFailureKind::kEngine:
      return "音声合成エンジン（espeak-ng）を起動できません";
    case SpeechFailureKind::kVoice:
      return "チェコ語の音声データがありません";
    case SpeechFailureKind::kSynthesis:
      return "音声を合成できませんでした";
    case SpeechFailureKind::kNoSoundOutput:
      return "サウンドサーバーか音声出力装置に接続できません";
    case SpeechFailureKind::kPlayback:
      return "再生が途中で止まりました";
  }
  return "音声を合成できませんでした";
}

std::string speech_failure_text(const speech::SpeechFailure& failure) {
  std::string line = kSpeechFailurePrefix;
  line += speech_failure_reason(failure.kind);
  if (failure.detail.empty() || failure.kind == speech::SpeechFailureKind::kNothingToSpeak) {
    return line;
  }
  std::string detail = text::one_line(text::repaired_utf8(failure.detail));
  if (text::char_count(detail) > kMaxSpeechDetailChars) {
    detail = std::string(text::first_chars(detail, kMaxSpeechDetailChars)) + "…";
  }
  return line + "（" + detail + "）";
}

}  // namespace app
