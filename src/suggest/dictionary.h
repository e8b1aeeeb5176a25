// A hunspell spelling dictionary: <folder>/<name>.aff and <folder>/<name>.dic.
//
// Words cross this interface as UTF-8 whatever the dictionary's own encoding (its
// .aff SET line); a word the dictionary's encoding cannot hold is no word. The only
// file that sees hunspell.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "suggest/czech_marks.h"

class Hunspell;
struct UConverter;

namespace suggest {

class Dictionary {
 public:
  // Reads the dictionary (a few hundred milliseconds for a full language). Throws
  // std::runtime_error when either file is missing or cannot be read, or its
  // encoding is unknown.
  static std::unique_ptr<Dictionary> open(const std::filesystem::path& folder,
                                          std::string_view name);
  ~Dictionary();
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // Whether `word` is a correctly spelled word (a capitalised or upper-case form of a
  // lower-case word counts, as hunspell has it).
  bool is_word(std::string_view word);
  // Whether `word` is listed as a base form: its own stem.
  bool is_base_form(std::string_view word);
  // The dictionary's own suggestions for a misspelled word, best first, when hunspell
  // finds them within `budget` of the program's processor time (processor_time.h);
  // else none. Hunspell takes some 10 to 120 ms for a word of eight to ten letters,
  // and cannot be stopped: past the budget it finishes on a thread of its own, its
  // answer unused, and the dictionary's next question waits for it.
  std::vector<std::string> suggestions(std::string_view word, std::chrono::microseconds budget);

  // No word of the dictionary is longer than this many characters: the longest listed
  // stem with the longest prefix and twice the longest suffix added.
  size_t longest_word() const { return longest_word_; }
  // How often each letter of the listed stems carries each Czech mark.
  const MarkStatistics& mark_statistics() const { return mark_statistics_; }

 private:
  Dictionary() = default;
  void read_stems(const std::filesystem::path& dic, bool utf8);
  bool to_dictionary(std::string_view word, std::string* out) const;
  std::string from_dictionary(const std::string& word) const;
  void settle();  // waits for suggestions still being made; hunspell serves one at a time

  std::unique_ptr<Hunspell> hunspell_;
  UConverter* converter_ = nullptr;  // null when the dictionary is UTF-8
  size_t longest_word_ = 0;
  MarkStatistics mark_statistics_;
  // Suggestions given up on, still being made (hunspell's words, not yet converted).
  // Destroyed before hunspell_, which it uses.
  std::future<std::vector<std::string>> pending_;
};

}  // namespace suggest
