// The Czech words a user probably meant by a word typed without háček or čárka
// ("zena" -> "žena", "kun" -> "kůň"), for a keyboard without a Czech layout.
//
// Toolkit-free. The hunspell dictionary (cs_CZ.aff and cs_CZ.dic in the folder given)
// is read the first time words are asked for, not before, and kept for the object's
// life; a folder without it gives no words and is no error.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/companion_files.h"
#include "suggest/dictionary.h"

namespace suggest {

inline constexpr const char* kCzechDictionaryName = "cs_CZ";

// `meant` with the lower-case form of `typed` in front when `typed` has capitals
// ("Potok", copied from the start of a sentence, -> "potok" first), found by the
// dictionary or not; that form is not repeated later and the list keeps at most
// WordSuggester::kMaxWords words. `typed` without capitals changes nothing.
std::vector<std::string> with_lower_case_first(std::string_view typed,
                                               std::vector<std::string> meant);

class WordSuggester {
 public:
  // At most this many words are offered.
  static constexpr size_t kMaxWords = 8;
  // Dictionary questions per spelling pass. A word with n letters that can carry a
  // mark has about 2^n spellings (3^n with e and u); 1000 questions cover every
  // spelling of a word with nine such letters and, for a longer one, its likeliest
  // spellings, in 20 ms or less on a slow machine for a plain word.
  static constexpr size_t kMaxChecks = 1000;
  // Spellings that are this much less likely (e^6, some 400 times) than the first
  // word found are not tried.
  static constexpr double kCostMargin = 6;
  // Longer input is never looked at, whatever the dictionary (hunspell's own limit).
  static constexpr size_t kMaxTypedLength = 100;
  // The time the search for the words meant may take once the dictionary is read:
  // the window waits for it. One dictionary question about a long run of words
  // joined by hyphens ("zena-zena-...") takes milliseconds, a thousand of them seconds.
  // Counted in the processor time of the program, which other work on a busy machine
  // does not stretch: the words found do not depend on it.
  static constexpr std::chrono::milliseconds kSearchTime{40};
  // The dictionary's own suggestions are asked for only for a word up to this long,
  // without a hyphen, whose marks were searched within half of kSearchTime: hunspell
  // takes some 10 to 120 ms for a word of eight to ten letters, and far longer for a
  // word joined by hyphens.
  static constexpr size_t kMaxSuggestedLength = 10;
  // The whole answer's processor time, which the window waits for: the dictionary's
  // suggestions get what the search left of it, and are given up beyond it.
  static constexpr std::chrono::milliseconds kAnswerTime{90};

  // `answer_time` is kAnswerTime but in a build that runs slower throughout (the
  // tests' sanitizer build), where it grows by as much.
  explicit WordSuggester(std::filesystem::path folder = files::dictionary_folder(),
                         std::chrono::milliseconds answer_time = kAnswerTime);

  // The words meant by `typed` (UTF-8; anything, even invalid), best first, without
  // duplicates, at most kMaxWords. The whole ranking (word_suggester.cc, ranked()):
  //  1. the other correct words that differ from `typed` only in Czech marks, in the
  //     typed case: base forms before inflected forms, then the likelier spelling
  //     first (the marks' cost learnt from the dictionary's stems, MarkStatistics);
  //     spellings kCostMargin less likely than the first word found are not tried;
  //  2. when there are none and `typed` is lower case: its capitalised spellings that
  //     the dictionary knows only with the capital ("praha" -> "Praha"), likelier first;
  //  3. when there are still none and `typed` is no word: the dictionary's own
  //     suggestions, in its order (for short words only, kMaxSuggestedLength).
  // Nothing for text that is not a possible word: any character other than a Latin
  // letter, hyphen, apostrophe or full stop; no letter; longer than any word of the
  // dictionary. Reads the dictionary on the first call that needs it.
  std::vector<std::string> words_meant(std::string_view typed);

  // Whether the dictionary has been read successfully (false before the first need).
  bool dictionary_loaded() const { return dictionary_ != nullptr; }

 private:
  Dictionary* dictionary();

  std::filesystem::path folder_;
  std::chrono::milliseconds answer_time_;
  std::unique_ptr<Dictionary> dictionary_;
  bool tried_ = false;
};

}  // namespace suggest
