#include "meaning/meaning_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace meaning {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the table is written and read as little-endian records");

// Whether `count` records of `size` bytes from `offset` lie inside `total` bytes.
bool fits(const table::Section& section, uint64_t size, uint64_t total) {
  return section.offset <= total && uint64_t{section.count} * size <= total - section.offset;
}

std::string key_of(std::string_view word) {
  std::string key(table::kKeyBytes, '\0');
  std::memcpy(key.data(), word.data(), std::min<size_t>(word.size(), table::kKeyBytes));
  return key;
}

int compare_key(const table::TopEntry& e, const std::string& key) {
  return std::memcmp(e.key, key.data(), table::kKeyBytes);
}

// Reads the parts of an entry in order; any read past its end fails, and stays failed.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  uint8_t byte() {
    if (!ok_ || at_ >= bytes_.size()) return fail();
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint16_t u16() {
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }
  uint32_t u32() {
    const uint32_t low = u16();
    return low | static_cast<uint32_t>(u16()) << 16;
  }
  std::string_view text() {
    const size_t n = byte();
    if (!ok_ || n > bytes_.size() - at_) return fail(), std::string_view();
    const std::string_view out = bytes_.substr(at_, n);
    at_ += n;
    return out;
  }
  void skip(size_t n) {
    if (!ok_ || n > bytes_.size() - at_) {
      fail();
      return;
    }
    at_ += n;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  uint8_t fail() {
    ok_ = false;
    return 0;
  }
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

double unscaled_count(uint8_t scaled) { return std::exp2(scaled / 16.0) - 1.0; }

uint8_t scaled_count(double count) {
  if (!(count > 0)) return 0;
  return static_cast<uint8_t>(std::min(255.0, std::round(16.0 * std::log2(1.0 + count))));
}

std::optional<MeaningTable> MeaningTable::open(std::shared_ptr<const TableBytes> bytes) {
  if (!bytes) return std::nullopt;
  table::Header header;
  if (bytes->size() < sizeof header ||
      !bytes->read(0, sizeof header, reinterpret_cast<char*>(&header)))
    return std::nullopt;
  if (std::memcmp(header.magic, table::kMagic, sizeof header.magic) != 0) return std::nullopt;
  if (header.version != table::kVersion || header.file_size != bytes->size()) return std::nullopt;
  if (!fits(header.top, sizeof(table::TopEntry), bytes->size()) ||
      !fits(header.czech, 1, bytes->size()) || !fits(header.english, 1, bytes->size()))
    return std::nullopt;
  // A table of a million words at most: a larger top index is damage.
  if (header.top.count > (1u << 20) / table::kBlockWords) return std::nullopt;
  std::vector<table::TopEntry> top(header.top.count);
  if (!top.empty() && !bytes->read(header.top.offset, top.size() * sizeof(table::TopEntry),
                                   reinterpret_cast<char*>(top.data())))
    return std::nullopt;
  return MeaningTable(std::move(bytes), header, std::move(top));
}

std::vector<EnglishView> MeaningTable::english_for(std::string_view czech) const {
  if (czech.empty() || czech.size() > 255 || top_.empty()) return {};
  const std::string key = key_of(czech);
  // The last block whose first key is below the word's: the word, when it is there,
  // is in it or at the start of the next one (or, sharing its first kKeyBytes bytes
  // with many words, a little further on).
  const auto after = std::lower_bound(
      top_.begin(), top_.end(), key,
      [](const table::TopEntry& e, const std::string& k) { return compare_key(e, k) < 0; });
  size_t block = after == top_.begin() ? 0 : static_cast<size_t>(after - top_.begin()) - 1;
  const table::Section& s = header_.czech;
  for (int blocks_read = 0; block < top_.size() && blocks_read < 3; ++block, ++blocks_read) {
    const uint64_t begin = top_[block].offset;
    const uint64_t end = block + 1 < top_.size() ? top_[block + 1].offset : s.count;
    if (begin > end || end > s.count || end - begin > table::kMaxBlockBytes) return {};
    std::string bytes(end - begin, '\0');
    if (!bytes_->read(s.offset + begin, bytes.size(), bytes.data())) return {};
    Reader r(bytes);
    while (r.ok() && !r.done()) {
      const std::string_view word = r.text();
      const size_t count = r.byte();
      if (!r.ok()) return {};
      if (word < czech) {
        r.skip(count * 8);
        continue;
      }
      if (word > czech) return {};
      std::vector<EnglishView> out;
      for (size_t i = 0; i < count && r.ok(); ++i) {
        EnglishView v;
        const uint32_t english = r.u32();
        v.position = r.byte();
        v.parts = r.byte();
        const uint8_t flags = r.byte();
        v.labelled = flags & table::kLabelled;
        v.plural = flags & table::kPlural;
        v.shared_translations = r.byte();
        if (!r.ok() || out.size() == kMaxEnglishPerCzech) break;
        if (read_english(english, v)) out.push_back(std::move(v));
      }
      return out;
    }
  }
  return {};
}

bool MeaningTable::read_english(uint32_t offset, EnglishView& v) const {
  const table::Section& s = header_.english;
  if (offset >= s.count) return false;
  std::string bytes(std::min<uint64_t>(table::kRecordGuess, s.count - offset), '\0');
  if (!bytes_->read(uint64_t{s.offset} + offset, bytes.size(), bytes.data())) return false;
  if (bytes.size() < 2) return false;
  const size_t length = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8;
  if (length > table::kMaxRecordBytes || length > s.count - offset - 2) return false;
  if (length + 2 > bytes.size()) {
    bytes.resize(length + 2);
    if (!bytes_->read(uint64_t{s.offset} + offset, bytes.size(), bytes.data())) return false;
  }
  Reader r(std::string_view(bytes).substr(2, length));
  v.text = r.text();
  v.translations = r.byte();
  v.in_word_list = r.byte() & table::kInWordList;
  for (double& c : v.counts) c = unscaled_count(r.byte());
  v.glosses = unscaled_count(r.byte());
  v.first_glosses = unscaled_count(r.byte());
  const size_t japanese = r.byte();
  for (size_t j = 0; j < japanese && r.ok(); ++j) {
    JapaneseView w;
    w.text = r.text();
    w.strength = r.byte() / 100.0;
    w.parts = r.byte();
    const uint8_t flags = r.byte();
    w.from_word_list = flags & table::kFromWordList;
    w.listed_first = flags & table::kListedFirst;
    if (r.ok() && !w.text.empty() && v.japanese.size() < kMaxJapanesePerEnglish)
      v.japanese.push_back(std::move(w));
  }
  return !v.text.empty();  // what was read before any damage
}

}  // namespace meaning
