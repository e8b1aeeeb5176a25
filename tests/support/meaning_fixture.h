// Small meaning tables made by the tests: entries shaped as Debian's dictionaries
// (FreeDict's English-Czech dictionary and English-Japanese word list, JMdict) and
// WordNet's count lines, put through the program's own builder. Link
// czt_meaning_sources to use it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dictd_writer.h"
#include "meaning/dictd_dictionary.h"
#include "meaning/meaning_finder.h"
#include "meaning/table_builder.h"

namespace czt_test {

using Entries = std::vector<std::pair<std::string, std::string>>;  // (headword, entry text)

struct MeaningSources {
  Entries english_czech;
  Entries japanese_english;  // JMdict
  Entries english_japanese;  // the word list
  std::string word_counts;   // cntlist.rev lines
};

inline std::unique_ptr<meaning::DictdDictionary> fixture_dictionary(const Entries& entries) {
  const DictdText text = dictd_text(entries);
  return meaning::DictdDictionary::from_bytes(text.index, dictzip(text.text, 64));
}

// The table's bytes.
inline std::string meaning_table(const MeaningSources& sources) {
  meaning::TableBuilder builder;
  if (const auto d = fixture_dictionary(sources.english_czech)) builder.read_english_czech(*d);
  if (const auto d = fixture_dictionary(sources.japanese_english))
    builder.read_japanese_english(*d);
  if (const auto d = fixture_dictionary(sources.english_japanese))
    builder.read_english_japanese(*d);
  builder.read_word_counts(sources.word_counts);
  return builder.build();
}

// The table written where MeaningFinder::load(folder) looks for it.
inline void write_meaning_table(const ScratchFolder& folder, const MeaningSources& sources) {
  write_file(folder, meaning::kTableFileName, meaning_table(sources));
}

}  // namespace czt_test
