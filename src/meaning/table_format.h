// The layout of the meaning table: the file the build derives from Debian's
// dictionaries (see table_builder.h) and the program reads piece by piece (see
// meaning_table.h). Shared by the writer and the reader; nothing else knows it.
//
// A lookup reads the top index once (when the table opens), then one block of
// Czech words and the record of each English headword the word has. All numbers are
// little-endian; every offset and length is checked by the reader before use.
//
//   Header     magic, version, the file's size, the three sections
//   top        TopEntry records: the first kKeyBytes bytes of the first Czech word
//              of each block of kBlockWords words (zero-padded), and where it starts
//   czech      the Czech words, sorted by their bytes, each:
//                u8 n, n bytes: the word
//                u8 count, then count headwords:
//                  u32 english       the offset of the headword's record
//                  u8 position       the Czech word's place among its translations, 0 first
//                  u8 parts          the entry's part of speech (PartsOfSpeech bits), 0 unnamed
//                  u8 flags          kLabelled, kPlural
//                  u8 shared         the headword's other translations that the Czech
//                                    word's other headwords give too
//   english    one record per English headword:
//                u16 length (of the rest of the record)
//                u8 n, n bytes: the headword
//                u8 translations     how many Czech translations it has (at most 255)
//                u8 flags            kInWordList
//                u8 counts[4]        WordNet's counts (noun, verb, adjective, adverb), scaled
//                u8 glosses          JMdict senses carrying the headword, scaled
//                u8 first_glosses    ... as their first gloss, scaled
//                u8 count, then count Japanese words, strongest first:
//                  u8 n, n bytes: the word
//                  u8 strength       how well it translates the headword, in hundredths
//                  u8 parts          PartsOfSpeech bits
//                  u8 flags          kFromWordList, kListedFirst
// Counts are scaled as round(16 * log2(1 + count)), at most 255.
#pragma once

#include <cstdint>

namespace meaning::table {

inline constexpr char kMagic[8] = {'C', 'Z', 'T', 'M', 'E', 'A', 'N', '\x1a'};
inline constexpr uint32_t kVersion = 3;
inline constexpr uint32_t kBlockWords = 64;  // Czech words per top entry
inline constexpr uint32_t kKeyBytes = 12;
inline constexpr uint32_t kMaxBlockBytes = 64 * 1024;  // a block longer than this is damage
inline constexpr uint32_t kMaxRecordBytes =
    4 * 1024;                                  // an English record longer than this is damage
inline constexpr uint32_t kRecordGuess = 256;  // read at once, the rest when longer

struct Section {
  uint32_t offset;
  uint32_t count;  // records for the top index, bytes for the others
};

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t file_size;
  Section top;
  Section czech;
  Section english;
};

struct TopEntry {
  char key[kKeyBytes];
  uint32_t offset;  // into the Czech words
};

// Headword flags, as a Czech word gives it
inline constexpr uint8_t kLabelled = 1;  // every entry that gives the Czech word labels it
inline constexpr uint8_t kPlural = 2;    // the entry's headword is a plural
// English record flags
inline constexpr uint8_t kInWordList = 1;  // the English-Japanese word list has the headword
// Japanese word flags
inline constexpr uint8_t kFromWordList = 1;  // from the English-Japanese word list, not JMdict
inline constexpr uint8_t kListedFirst = 2;   // the word list gives it first for the headword

static_assert(sizeof(Header) == 40);
static_assert(sizeof(TopEntry) == 16);

}  // namespace meaning::table
