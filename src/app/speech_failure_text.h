// What the status line says when a word cannot be spoken: kSpeechFailurePrefix, the
// Japanese reason for the failure's kind, then the library's detail in brackets (cut
// at kMaxSpeechDetailChars), all on one line. A refused word shows no detail: it
// would only quote the program's own phoneme string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "speech/speech_failure.h"

namespace app {

inline constexpr const char* kSpeechFailurePrefix = "音声を再生できません：";
inline constexpr std::size_t kMaxSpeechDetailChars = 80;

// What a build without speech synthesis says when asked to speak.
inline constexpr const char* kNoSpeechText =
    "音声を再生できません：この版には音声合成（espeak-ng）が含まれていません";

// The reason for a kind of speech failure, without the prefix.
std::string_view speech_failure_reason(speech::SpeechFailureKind kind);

// The whole status line for `failure`.
std::string speech_failure_text(const speech::SpeechFailure& failure);

}  // namespace app
