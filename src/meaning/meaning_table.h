// The meaning table read in place: a view over its bytes (a mapped file, see
// mapped_file.h, or a string), nothing copied and nothing built when it opens.
//
// open() checks the header: the magic and version, the stated size against the
// bytes, and that every section lies inside the bytes. Records are read one at a
// time and every offset and index in them is checked before it is followed, so a
// damaged or hostile table gives fewer or wrong words, never a read outside the
// bytes. What one lookup may return is capped (kMaxEnglishPerCzech,
// kMaxJapanesePerEnglish, kMaxCzechPerEnglish, 255 bytes a text). Pure; a table is only read, so
// one view may be used from any thread while its bytes live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "meaning/part_of_speech.h"
#include "meaning/table_format.h"

namespace meaning {

// At most this many English headwords are read for one Czech word, and this many
// Japanese words for one English headword (the table's builder keeps fewer).
inline constexpr size_t kMaxEnglishPerCzech = 48;
inline constexpr size_t kMaxJapanesePerEnglish = 24;
inline constexpr size_t kMaxCzechPerEnglish = 64;

struct EnglishRefView {
  uint32_t czech = 0;    // the Czech word's index
  uint32_t english = 0;  // pass to english_word()
  int position = 0;
  int translations = 0;
  PartsOfSpeech parts = 0;
  bool labelled = false;
  bool plural = false;
};

struct JapaneseView {
  std::string_view text;
  double strength = 0;
  PartsOfSpeech parts = 0;
  bool from_word_list = false;
  bool listed_first = false;  // the word list gives it first for the headword
};

struct EnglishWordView {
  std::string_view text;
  int gloss_count = 0;
  int first_gloss_count = 0;
  double best_strength = 0;
  int counts[table::kWordCounts] = {};
  bool in_word_list = false;
  std::vector<JapaneseView> japanese;  // strongest first, as the builder wrote them
  std::vector<uint32_t> czech;         // its Czech translations, as indices of Czech words
};

class MeaningTable {
 public:
  // An empty table: no words.
  MeaningTable() = default;
  // Nothing when the header is damaged (see above).
  static std::optional<MeaningTable> open(std::string_view bytes);

  // The English headwords that translate exactly `czech`, in the table's order;
  // none when the word is not there.
  std::vector<EnglishRefView> english_for(std::string_view czech) const;

  // An English headword; nothing when the index or its text is out of range.
  // Japanese words whose text is out of range are left out.
  std::optional<EnglishWordView> english_word(uint32_t index) const;

  size_t czech_word_count() const { return header_.czech_words.count; }

 private:
  explicit MeaningTable(std::string_view bytes, const table::Header& header)
      : bytes_(bytes), header_(header) {}
  std::optional<std::string_view> text_at(uint32_t offset) const;
  template <typename Record>
  std::optional<Record> record(const table::Section& section, uint64_t index) const;

  std::string_view bytes_;
  table::Header header_{};
};

}  // namespace meaning
