// The English-Czech dictionary read in reverse: the English headwords under which a
// Czech word is given as a translation.
//
// Built once from the whole dictionary (its text inflated and every entry read,
// some tens of milliseconds), then only read: lookups are binary searches. Keeps
// the dictionary's text and one small record per entry (about 7 MB for FreeDict's
// 150,000 entries). No toolkit, no global state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meaning/dictd_dictionary.h"
#include "meaning/entries.h"

namespace meaning {

// One English headword that translates the Czech word asked about.
struct EnglishSource {
  std::string headword;
  PartOfSpeech part_of_speech = PartOfSpeech::kUnknown;  // of the entry; the best one when several
  int position = 0;      // where the Czech word stands among the headword's translations, 0 first
  int translations = 0;  // how many Czech translations the headword has
  bool marked = false;   // every entry that gives the Czech word labels it (slang, a field, ...)
  bool operator==(const EnglishSource&) const = default;
};

class EnglishForCzech {
 public:
  // Nothing when the dictionary's text cannot be read whole.
  static std::unique_ptr<EnglishForCzech> build(const DictdDictionary& dictionary);

  // The headwords that give exactly `czech` as a translation, each once, in
  // headword order.
  std::vector<EnglishSource> sources(std::string_view czech) const;

  size_t entry_count() const { return records_.size(); }

 private:
  struct Record {
    uint32_t czech_offset;
    uint32_t headword_offset;
    uint16_t czech_length;
    uint16_t headword_length;
    uint16_t position;
    uint16_t translations;
    PartOfSpeech part_of_speech;
    bool marked;
  };
  EnglishForCzech() = default;
  std::string_view czech_of(const Record& r) const {
    return std::string_view(text_).substr(r.czech_offset, r.czech_length);
  }

  std::string text_;
  std::vector<Record> records_;  // by Czech text, then by entry order
};

}  // namespace meaning
