// Which English words and which Japanese words a meaning shows: the whole ranking
// rule, in one place. Pure; the dictionaries' facts come in as plain values.
//
// English (for a Czech word, from the English-Czech dictionary read in reverse):
//  - noise is dropped: phrases when a one-word headword exists (and phrases of more
//    than three words always), headwords with capitals for a Czech word without
//    them (names, abbreviations), headwords with digits or punctuation, headwords
//    of a part of speech other than the one asked for when others remain;
//  - each remaining headword scores: known to the English-Japanese dictionary (a
//    good sign of a common word; more senses there, a little more), how many Czech
//    translations it has (common words have many), the Czech word among its first
//    translations, and less when every entry labels the translation (slang, a
//    field, dated) or when it is a phrase;
//  - at most kMaxEnglish of them, best first, and only those within kEnglishMargin
//    of the best (an archaic or rare headword beside a common one is left out).
// Japanese (through the English-Japanese dictionary, from the chosen English words):
//  - an entry of the part of speech asked for when the word has one; names ("<pn>")
//    only for English words with a capital;
//  - a word scores for each chosen English word that gives it, more for the better
//    English word, the first word of a sense and a sense without a field label;
//    words that several of the English words share gain most;
//  - kana written after a kanji word in the same sense is its reading ("馬, ウマ,
//    うま"), not a word of its own, unless another English word gives it too;
//  - at most kMaxJapanese, best first, each at least kJapaneseShare of the best.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meaning/english_for_czech.h"
#include "meaning/entries.h"

namespace meaning {

inline constexpr size_t kMaxEnglish = 4;
inline constexpr size_t kMaxJapanese = 3;
inline constexpr double kEnglishMargin = 2.5;
inline constexpr double kJapaneseShare = 0.45;

struct EnglishCandidate {
  EnglishSource source;
  int japanese_senses = 0;  // senses the English-Japanese dictionary gives it; 0 when it has none
};

// The English words to show for `czech`, best first.
std::vector<std::string> choose_english(std::string_view czech,
                                        const std::vector<EnglishCandidate>& candidates,
                                        PartOfSpeech wanted = PartOfSpeech::kUnknown);

struct JapaneseSource {
  std::string english;                 // one of the chosen English words, best first
  std::vector<JapaneseEntry> entries;  // its entries in the English-Japanese dictionary
};

// The Japanese words to show, best first.
std::vector<std::string> choose_japanese(const std::vector<JapaneseSource>& sources,
                                         PartOfSpeech wanted = PartOfSpeech::kUnknown);

}  // namespace meaning
