#include "meaning/meaning_table.h"

#include <bit>
#include <cstring>

namespace meaning {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the table is written and read as little-endian records");

// Whether `count` records of `size` bytes from `offset` lie inside `total` bytes.
bool fits(const table::Section& section, uint64_t size, uint64_t total) {
  if (section.offset % 4 != 0 && size != 1) return false;
  return section.offset <= total && uint64_t{section.count} * size <= total - section.offset;
}

}  // namespace

std::optional<MeaningTable> MeaningTable::open(std::string_view bytes) {
  table::Header header;
  if (bytes.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.magic, table::kMagic, sizeof header.magic) != 0) return std::nullopt;
  if (header.version != table::kVersion || header.file_size != bytes.size()) return std::nullopt;
  if (!fits(header.czech_words, sizeof(table::CzechWord), bytes.size()) ||
      !fits(header.english_refs, sizeof(table::EnglishRef), bytes.size()) ||
      !fits(header.english_words, sizeof(table::EnglishWord), bytes.size()) ||
      !fits(header.japanese_refs, sizeof(table::JapaneseRef), bytes.size()) ||
      !fits(header.czech_ids, sizeof(uint32_t), bytes.size()) ||
      !fits(header.strings, 1, bytes.size()))
    return std::nullopt;
  return MeaningTable(bytes, header);
}

template <typename Record>
std::optional<Record> MeaningTable::record(const table::Section& section, uint64_t index) const {
  if (index >= section.count) return std::nullopt;
  Record r;
  // open() checked that the whole section lies inside the bytes.
  std::memcpy(&r, bytes_.data() + section.offset + index * sizeof(Record), sizeof r);
  return r;
}

std::optional<std::string_view> MeaningTable::text_at(uint32_t offset) const {
  const table::Section& s = header_.strings;
  if (offset >= s.count) return std::nullopt;
  const auto length = static_cast<unsigned char>(bytes_[s.offset + offset]);
  if (length == 0 || length > s.count - offset - 1) return std::nullopt;
  return bytes_.substr(s.offset + offset + 1, length);
}

std::vector<EnglishRefView> MeaningTable::english_for(std::string_view czech) const {
  std::vector<EnglishRefView> out;
  if (czech.empty() || czech.size() > 255) return out;
  // Binary search over the sorted Czech words; a damaged order only misses words.
  uint64_t low = 0;
  uint64_t high = header_.czech_words.count;
  std::optional<table::CzechWord> found;
  uint64_t found_at = 0;
  while (low < high) {
    const uint64_t mid = low + (high - low) / 2;
    const auto word = record<table::CzechWord>(header_.czech_words, mid);
    const auto text = word ? text_at(word->text) : std::nullopt;
    if (!text) return out;
    if (*text < czech) {
      low = mid + 1;
    } else if (czech < *text) {
      high = mid;
    } else {
      found = word;
      found_at = mid;
      break;
    }
  }
  if (!found) return out;
  const uint64_t count = std::min<uint64_t>(found->ref_count, kMaxEnglishPerCzech);
  for (uint64_t i = 0; i < count; ++i) {
    const auto ref =
        record<table::EnglishRef>(header_.english_refs, uint64_t{found->first_ref} + i);
    if (!ref) break;
    out.push_back({static_cast<uint32_t>(found_at), ref->english, ref->position, ref->translations,
                   ref->parts, (ref->flags & table::kLabelled) != 0,
                   (ref->flags & table::kPlural) != 0});
  }
  return out;
}

std::optional<EnglishWordView> MeaningTable::english_word(uint32_t index) const {
  const auto word = record<table::EnglishWord>(header_.english_words, index);
  if (!word) return std::nullopt;
  const auto text = text_at(word->text);
  if (!text) return std::nullopt;
  EnglishWordView out;
  out.text = *text;
  out.gloss_count = word->gloss_count;
  out.first_gloss_count = word->first_gloss_count;
  out.best_strength = word->best_strength / 1000.0;
  for (int i = 0; i < table::kWordCounts; ++i) out.counts[i] = word->counts[i];
  out.in_word_list = (word->flags & table::kInWordList) != 0;
  const uint64_t count = std::min<uint64_t>(word->japanese_count, kMaxJapanesePerEnglish);
  for (uint64_t i = 0; i < count; ++i) {
    const auto ref =
        record<table::JapaneseRef>(header_.japanese_refs, uint64_t{word->first_japanese} + i);
    if (!ref) break;
    const auto japanese = text_at(ref->text);
    if (!japanese) continue;
    out.japanese.push_back({*japanese, ref->strength / 1000.0, ref->parts,
                            (ref->flags & table::kFromWordList) != 0,
                            (ref->flags & table::kListedFirst) != 0});
  }
  const uint64_t czech = std::min<uint64_t>(word->czech_count, kMaxCzechPerEnglish);
  for (uint64_t i = 0; i < czech; ++i) {
    const auto id = record<uint32_t>(header_.czech_ids, uint64_t{word->first_czech} + i);
    if (!id) break;
    out.czech.push_back(*id);
  }
  return out;
}

}  // namespace meaning
