// The layout of the meaning table: the file the build derives from Debian's
// dictionaries (see table_builder.h) and the program reads in place (see
// meaning_table.h). Shared by the writer and the reader; nothing else knows it.
//
// All numbers are little-endian, records are 4-byte aligned, and every reference
// is an offset or an index that the reader checks before it follows it:
//
//   Header          magic, version, the file's size, five sections (offset, count)
//   czech words     CzechWord records, sorted by their text's bytes
//   english refs    EnglishRef records: for each Czech word, its English headwords
//   english words   EnglishWord records: an English headword and what is known of it
//   japanese refs   JapaneseRef records: for each English word, its Japanese words
//   czech ids       uint32 indices of Czech words: for each English word, its translations
//   strings         texts, each a length byte and that many bytes of UTF-8
#pragma once

#include <cstdint>

namespace meaning::table {

inline constexpr char kMagic[8] = {'C', 'Z', 'T', 'M', 'E', 'A', 'N', '\x1a'};
inline constexpr uint32_t kVersion = 1;

struct Section {
  uint32_t offset;
  uint32_t count;  // records, or bytes for the strings
};

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t file_size;
  Section czech_words;
  Section english_refs;
  Section english_words;
  Section japanese_refs;
  Section czech_ids;
  Section strings;
};

struct CzechWord {
  uint32_t text;       // offset into the strings
  uint32_t first_ref;  // index into the english refs
  uint32_t ref_count;
};

// EnglishRef::flags
inline constexpr uint8_t kLabelled = 1;  // every entry that gives the Czech word labels it
inline constexpr uint8_t kPlural = 2;    // the entry's headword is a plural

struct EnglishRef {
  uint32_t english;      // index into the english words
  uint8_t position;      // the Czech word's place among the headword's translations, 0 first
  uint8_t translations;  // how many Czech translations the headword has (at most 255)
  uint8_t parts;         // the entry's part of speech (PartsOfSpeech bits), 0 when unnamed
  uint8_t flags;
};

// EnglishWord::flags
inline constexpr uint8_t kInWordList = 1;  // the English-Japanese word list has the headword

// Word counts: how often each part of speech of the word was met in WordNet's
// sense-tagged texts (at most 65535).
enum WordCount { kNounCount, kVerbCount, kAdjectiveCount, kAdverbCount, kWordCounts };

struct EnglishWord {
  uint32_t text;
  uint32_t first_japanese;  // index into the japanese refs
  uint32_t first_czech;     // index into the czech ids
  uint16_t japanese_count;
  uint16_t czech_count;        // its Czech translations (at most 64 kept)
  uint16_t gloss_count;        // senses of the Japanese-English dictionary that carry it
  uint16_t first_gloss_count;  // ... as their first gloss
  uint16_t best_strength;      // the strongest of its Japanese words, in thousandths
  uint16_t counts[kWordCounts];
  uint8_t flags;
  uint8_t reserved;
};

// JapaneseRef::flags
inline constexpr uint8_t kFromWordList = 1;  // from the English-Japanese word list, not JMdict
inline constexpr uint8_t kListedFirst = 2;   // the word list gives it first for the headword

struct JapaneseRef {
  uint32_t text;
  uint16_t strength;  // how well it translates the English word, in thousandths
  uint8_t parts;      // PartsOfSpeech bits
  uint8_t flags;
};

static_assert(sizeof(Header) == 64);
static_assert(sizeof(CzechWord) == 12);
static_assert(sizeof(EnglishRef) == 8);
static_assert(sizeof(EnglishWord) == 32);
static_assert(sizeof(JapaneseRef) == 8);

}  // namespace meaning::table
