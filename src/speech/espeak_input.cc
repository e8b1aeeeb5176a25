#include "speech/espeak_input.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <string_view>

#include "text/ascii.h"
#include "text/utf8.h"

namespace speech {
namespace {

// The signs used by the phoneme tables the Czech voice reads (its own, Slovak's and
// the two base tables): stress ' , % =, length :, pauses _, syllable break -, word
// break ||, and the marks inside names (R^, l-, #a, r/, tS;). '[' (in the dental
// names d[ t[, which Czech does not use) is left out with ']' so that the input
// cannot be closed early.
constexpr std::string_view kPhonemeSigns = "',%=_:;-|@#!?^*/&.\"";

// The accented letters of Czech, small and capital.
constexpr std::u32string_view kCzechAccented = U"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";

bool is_czech_letter(UChar32 c) {
  if (c < 0) return false;
  if (c < 0x80) return text::is_ascii_letter(static_cast<char>(c));
  return kCzechAccented.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

std::string describe(char c) {
  char buffer[32];
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80) {
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X (not ASCII)", byte);
  } else if (byte < 0x20 || byte == 0x7f) {
    std::snprintf(buffer, sizeof buffer, "control character U+%04X", byte);
  } else {
    std::snprintf(buffer, sizeof buffer, "'%c' (U+%04X)", c, byte);
  }
  return buffer;
}

}  // namespace

bool is_phoneme_character(char c) {
  return text::is_ascii_letter(c) || text::is_ascii_digit(c) || c == ' ' ||
         kPhonemeSigns.find(c) != std::string_view::npos;
}

std::optional<SpeechFailure> check_phonemes(std::string_view phonemes) {
  if (phonemes.size() > kMaxPhonemeBytes) {
    return SpeechFailure{
        SpeechFailureKind::kNothingToSpeak,
        "phoneme string longer than " + std::to_string(kMaxPhonemeBytes) + " bytes"};
  }
  bool any_letter = false;
  for (std::size_t i = 0; i < phonemes.size(); ++i) {
    const char c = phonemes[i];
    if (!is_phoneme_character(c)) {
      return SpeechFailure{SpeechFailureKind::kNothingToSpeak,
                           "phoneme string holds " + describe(c) + " at byte " + std::to_string(i)};
    }
    any_letter = any_letter || text::is_ascii_letter(c);
  }
  if (!any_letter) return SpeechFailure{SpeechFailureKind::kNothingToSpeak, "no phonemes"};
  return std::nullopt;
}

std::string phoneme_input(std::string_view phonemes) {
  std::string input = "[[";
  input += phonemes;
  input += "]]";
  return input;
}

std::string czech_letters(std::string_view word) {
  std::u32string letters;
  text::for_each_code_point(word, [&letters](UChar32 c, std::size_t, std::size_t) {
    if (is_czech_letter(c)) letters += static_cast<char32_t>(u_tolower(c));
    return letters.size() < kMaxLetters;
  });
  return text::to_utf8(letters);
}

}  // namespace speech
