// The meaning table made from Debian's files, at build time (make_meaning_table.cc
// runs it): FreeDict's English-Czech dictionary read in reverse (which English
// headwords give a Czech word), JMdict read in reverse (which Japanese words have a
// sense with an English gloss), FreeDict's English-Japanese word list (taken from
// Wiktionary: a check on JMdict, and the Japanese where JMdict has none) and
// WordNet's counts of how often an English word is met. Every fact the program's
// ranking (ranking.h) needs is computed here once; the table's layout is in
// table_format.h.
//
// What is kept, and why:
//  - Czech words of at most four words and 100 bytes; English headwords of ASCII
//    letters, spaces, hyphens and apostrophes, at most three words: others are
//    never shown;
//  - for each English headword its JMdict words, each once per part of speech, the
//    strongest kJapaneseKept of them: how strong a word is depends on how common
//    JMdict marks it, where the gloss stands in its sense and the sense in the
//    entry, how many glosses share the sense, whether the gloss is qualified
//    ("head (of state)"), respectful language and a loanword in katakana (weaker),
//    and whether the word list gives the same word (stronger); senses JMdict marks
//    as slang, vulgar, derogatory, archaic, rare or names are never read (see
//    jmdict_entry.h);
//  - duplicate entries (the same text under several headwords) are read once.
// No toolkit, no global state.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "meaning/dictd_dictionary.h"
#include "meaning/jmdict_entry.h"
#include "meaning/part_of_speech.h"

namespace meaning {

inline constexpr size_t kJapaneseKept = 16;

class TableBuilder {
 public:
  void read_english_czech(const DictdDictionary& dictionary);
  void read_japanese_english(const DictdDictionary& dictionary);
  void read_english_japanese(const DictdDictionary& dictionary);
  // WordNet's cntlist.rev: "lemma%pos:...: sense_number count" lines.
  void read_word_counts(std::string_view text);

  // The table's bytes (see table_format.h).
  std::string build() const;

 private:
  struct CzechEntry {
    std::string czech;
    std::string english;
    int position;
    int translations;
    PartsOfSpeech parts;
    bool labelled;
    bool plural;
  };
  struct ListWord {
    std::string japanese;
    PartsOfSpeech parts;
    double strength;
    bool first;  // the first word of an entry
  };
  std::vector<CzechEntry> czech_;
  std::vector<JmdictEntry> jmdict_;
  std::map<std::string, std::vector<ListWord>> word_list_;  // by lower-case headword
  std::map<std::string, std::array<int, 4>> word_counts_;   // by lower-case lemma
};

}  // namespace meaning
