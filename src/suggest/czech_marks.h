// The marks of Czech spelling (á č ď é ě í ň ó ř š ť ú ů ý ž and their capitals) and
// the spellings a word typed without them may stand for.
//
// Pure rules over UTF-32 text: no dictionary, no toolkit, no state. The variant
// enumeration asks a caller-given predicate which spellings are words and stops after
// a fixed number of questions, so its cost is bounded whatever the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace suggest {

// The letter without its Czech mark ('ř' -> 'r', 'Ů' -> 'U'); any other character
// comes back unchanged.
char32_t strip_mark(char32_t c);
std::u32string strip_marks(std::u32string_view text);

// The marked letters that `base` (an unmarked letter, either case) can become, in the
// same case: "éě" for 'e', "" for 'k'.
std::u32string_view marked_forms(char32_t base);

// Whether Czech spelling lets `letter` stand at `pos` of `word` (the other letters as
// they are in `word`). Rules that hold for every Czech word form: ě only after
// b p v m f d t n; ů never first; ď ť ň never before e é ě i í.
bool spelling_allows(std::u32string_view word, size_t pos, char32_t letter);

// How likely each letter is to carry each mark, learnt from a word list: for a letter
// without its mark, between the unmarked letters before and after it, how often each
// of its forms occurs ("e" between "n" and the end of a word is mostly "ě", between
// "v" and "l" mostly "e").
class MarkStatistics {
 public:
  // Counts the letters of one word (any case).
  void count(std::u32string_view word);
  // The cost (minus the log of the probability) of `letter` standing at `pos` of
  // `word`, of which only the unmarked neighbours count. Without counts, 1 for a
  // marked letter and 0 for an unmarked one.
  double cost(std::u32string_view word, size_t pos, char32_t letter) const;

 private:
  // Letters are counted by their index: the 13 that can carry a mark, and as
  // neighbours the 26 unmarked Latin letters with 0 for the word's edge or any other.
  static constexpr int kMarkable = 13;
  static constexpr int kNeighbours = 27;
  struct Counts {
    unsigned forms[3] = {0, 0, 0};  // unmarked, first and second marked form
    unsigned total() const { return forms[0] + forms[1] + forms[2]; }
  };
  Counts by_neighbours_[kNeighbours][kMarkable][kNeighbours] = {};
  Counts by_next_[kMarkable][kNeighbours] = {};
  Counts by_letter_[kMarkable] = {};
};

// One spelling of the typed word that the predicate accepted.
struct MarkedWord {
  std::u32string word;
  double cost = 0;  // the sum of its letters' costs: lower is likelier
};

// The spellings of `typed` that differ from it only in Czech marks and that `is_word`
// accepts, `typed` itself left out. They are tried likeliest first, by the sum of the
// letters' costs under `statistics` (without it: fewest changed letters first). The
// search ends after `max_checks` questions (a long word has thousands of spellings,
// and the first ones are the likely ones), when `time_is_up` (asked before each
// question, when given) says so (one question about a long word joined by hyphens
// can take milliseconds), or at the first spelling that costs more than `margin`
// over the first word found (a word that much less likely is not what the user
// meant). The result keeps that order.
std::vector<MarkedWord> find_marked_words(std::u32string_view typed,
                                          const std::function<bool(const std::u32string&)>& is_word,
                                          size_t max_checks,
                                          const MarkStatistics* statistics = nullptr,
                                          double margin = 1e9,
                                          const std::function<bool()>& time_is_up = nullptr);

}  // namespace suggest
