#include "speech/espeak_palatal_oracle.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <string>
#include <utility>

#include "speech/czech_sounds.h"
#include "speech/espeak_engine.h"
#include "text/utf8.h"

namespace speech {
namespace {

// Where the voice's phonemes and the letters meet: a d, t or n (hard or soft)
// before a front vowel. Letters: d t n ď ť ň before i í y ý e é ě, and m before ě,
// for which the voice says [mɲɛ]. Phonemes: d t n J c n^ before a vowel whose name
// starts with i or e.
bool letters_meet(char32_t c, char32_t next) {
  static constexpr std::u32string_view kCoronals = U"dtnďťň";
  static constexpr std::u32string_view kFrontVowels = U"iíyýeéě";
  if (c == U'm') return next == U'ě';
  return kCoronals.find(c) != std::u32string_view::npos &&
         kFrontVowels.find(next) != std::u32string_view::npos;
}

bool is_palatal_name(std::string_view name) { return name == "J" || name == "c" || name == "n^"; }

bool phonemes_meet(std::string_view name, std::string_view next) {
  const bool coronal = name == "d" || name == "t" || name == "n" || is_palatal_name(name);
  return coronal && !next.empty() && (next[0] == 'i' || next[0] == 'e');
}

std::vector<std::string_view> phoneme_names(std::string_view phonemes) {
  std::vector<std::string_view> names;
  size_t start = 0;
  while (start <= phonemes.size()) {
    size_t end = phonemes.find_first_of("_ ", start);
    if (end == std::string_view::npos) end = phonemes.size();
    std::string_view name = phonemes.substr(start, end - start);
    while (!name.empty() && std::string_view("',%=").find(name[0]) != std::string_view::npos) {
      name.remove_prefix(1);
    }
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

}  // namespace

std::optional<std::vector<bool>> palatal_from_espeak(std::string_view letters,
                                                     std::string_view phonemes) {
  const std::u32string word = text::to_utf32(letters);
  std::vector<bool> asked;  // per meeting of the letters: is it a question?
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    if (letters_meet(word[i], word[i + 1])) asked.push_back(asks_palatal(word[i], word[i + 1]));
  }
  const std::vector<std::string_view> names = phoneme_names(phonemes);
  std::vector<bool> palatal;  // per meeting of the phonemes
  for (size_t k = 0; k + 1 < names.size(); ++k) {
    if (phonemes_meet(names[k], names[k + 1])) palatal.push_back(is_palatal_name(names[k]));
  }
  if (palatal.size() != asked.size()) return std::nullopt;
  std::vector<bool> answers;
  for (size_t m = 0; m < asked.size(); ++m) {
    if (asked[m]) answers.push_back(palatal[m]);
  }
  return answers;
}

EspeakPalatalOracle::EspeakPalatalOracle(EngineSettings settings)
    : settings_(std::move(settings)) {}

std::optional<std::vector<bool>> EspeakPalatalOracle::palatal(std::string_view word) const {
  const std::u32string letters = text::to_utf32(word);
  bool any_question = false;
  for (size_t i = 0; i + 1 < letters.size(); ++i) {
    any_question = any_question || asks_palatal(letters[i], letters[i + 1]);
  }
  if (!any_question) return std::vector<bool>{};

  const std::string input(word);  // NUL-terminated for the library
  std::string phonemes;
  {
    const EspeakLock engine(settings_);
    if (engine.failure()) return std::nullopt;
    const void* next = input.c_str();
    // One clause per call; a word is one clause, but the loop keeps whatever the
    // library makes of it.
    while (next != nullptr) {
      const char* part = espeak_TextToPhonemes(&next, espeakCHARS_UTF8, '_' << 8);
      if (part == nullptr) break;
      if (!phonemes.empty()) phonemes += ' ';
      phonemes += part;
    }
  }
  return palatal_from_espeak(word, phonemes);
}

}  // namespace speech
