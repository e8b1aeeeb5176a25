// The meaning table, read piece by piece (see table_format.h): opening it reads the
// header and the top index (about 20 kB); a lookup reads one block of Czech words
// and one record for each of the word's English headwords, so nothing waits for
// the table to load and the program holds only what one lookup uses.
//
// open() checks the header: the magic and version, the stated size against the
// bytes, and that every section lies inside them. Every length and offset read
// later is checked before it is used, so a damaged or hostile table gives fewer or
// wrong words, never a read outside the bytes. What one lookup may read is capped:
// a block of table::kMaxBlockBytes, kMaxEnglishPerCzech headwords of
// table::kMaxRecordBytes each, kMaxJapanesePerEnglish Japanese words each, texts
// of 255 bytes. Pure but for the reading; a table is only read, so it may be used
// from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meaning/part_of_speech.h"
#include "meaning/table_bytes.h"
#include "meaning/table_format.h"

namespace meaning {

inline constexpr size_t kMaxEnglishPerCzech = 48;
inline constexpr size_t kMaxJapanesePerEnglish = 24;

// Word counts of an English headword, as WordNet met each part of speech.
enum WordCount { kNounCount, kVerbCount, kAdjectiveCount, kAdverbCount, kWordCounts };

struct JapaneseView {
  std::string text;
  double strength = 0;
  PartsOfSpeech parts = 0;
  bool from_word_list = false;
  bool listed_first = false;  // the word list gives it first for the headword
};

struct EnglishView {
  std::string text;
  int position = 0;
  int translations = 0;
  PartsOfSpeech parts = 0;  // of the entry; 0 when unnamed
  bool labelled = false;
  bool plural = false;
  bool in_word_list = false;
  double counts[kWordCounts] = {};  // as WordNet counted them (restored from the scale)
  double glosses = 0;
  double first_glosses = 0;
  int shared_translations = 0;         // its other translations the word's other headwords give too
  std::vector<JapaneseView> japanese;  // strongest first, as the builder wrote them
};

class MeaningTable {
 public:
  // Nothing when the header is damaged (see above) or cannot be read.
  static std::optional<MeaningTable> open(std::shared_ptr<const TableBytes> bytes);

  // The English headwords that translate exactly `czech`, in the table's order;
  // none when the word is not there or its entry is damaged.
  std::vector<EnglishView> english_for(std::string_view czech) const;

 private:
  MeaningTable(std::shared_ptr<const TableBytes> bytes, const table::Header& header,
               std::vector<table::TopEntry> top)
      : bytes_(std::move(bytes)), header_(header), top_(std::move(top)) {}
  // The record of an English headword into `view`; false when it is damaged.
  bool read_english(uint32_t offset, EnglishView& view) const;

  std::shared_ptr<const TableBytes> bytes_;
  table::Header header_;
  std::vector<table::TopEntry> top_;
};

// The inverse of the table's count scale.
double unscaled_count(uint8_t scaled);
// The table's count scale: round(16 * log2(1 + count)), at most 255.
uint8_t scaled_count(double count);

}  // namespace meaning
