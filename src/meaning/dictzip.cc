#include "meaning/dictzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace meaning {
namespace {

constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
constexpr size_t kFixedHeader = 10;
constexpr size_t kTrailer = 8;  // CRC-32 and the text's size, after the last chunk

uint32_t le16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The position after a zero-terminated field from `at`, or nothing without its zero.
std::optional<size_t> skip_zero_terminated(std::string_view b, size_t at) {
  const size_t zero = b.find('\0', at);
  if (zero == std::string_view::npos) return std::nullopt;
  return zero + 1;
}

struct ChunkTable {
  bool present = false;  // the extra field has an "RA" subfield
  bool valid = false;    // ... of version 1 whose count matches its length
  uint64_t chunk_length = 0;
  std::vector<uint32_t> sizes;
};

// dictzip's "RA" subfield among the subfields of the extra field, if any.
ChunkTable find_chunk_table(std::string_view extra) {
  ChunkTable table;
  size_t at = 0;
  while (at + 4 <= extra.size()) {
    const uint32_t length = le16(extra, at + 2);
    if (at + 4 + length > extra.size()) {
      table.present = true;  // a cut subfield may be the table: the file is damaged
      return table;
    }
    if (extra[at] == 'R' && extra[at + 1] == 'A') {
      table.present = true;
      const std::string_view field = extra.substr(at + 4, length);
      if (field.size() < 6 || le16(field, 0) != 1) return table;
      table.chunk_length = le16(field, 2);
      const uint32_t count = le16(field, 4);
      if (field.size() != 6 + size_t{2} * count) return table;
      for (uint32_t i = 0; i < count; ++i) table.sizes.push_back(le16(field, 6 + 2 * i));
      table.valid = true;
      return table;
    }
    at += 4 + length;
  }
  return table;
}

// Inflates raw deflate data, producing at most `limit` bytes; nothing on a damaged
// stream or more output than the limit. `sync_ends` accepts data that stops at a
// flush point (a dictzip chunk) as well as at the stream's end.
std::optional<std::string> inflate_raw(std::string_view in, uint64_t limit, bool sync_ends) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out;
  out.resize(static_cast<size_t>(std::min<uint64_t>(limit, in.size() * 4 + 64)) + 1);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), UINT_MAX));
  size_t produced = 0;
  int status = Z_OK;
  for (;;) {
    if (produced == out.size()) {
      if (out.size() > limit) break;  // one byte past the limit was made room for: too long
      out.resize(static_cast<size_t>(std::min<uint64_t>(limit + 1, uint64_t{out.size()} * 2)));
    }
    z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT_MAX));
    const size_t before = z.avail_out;
    status = inflate(&z, Z_NO_FLUSH);
    produced += before - z.avail_out;
    if (status == Z_STREAM_END) break;
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the input ended
    if (status != Z_OK) break;
    if (z.avail_in == 0 && z.avail_out != 0) break;
  }
  inflateEnd(&z);
  const bool ended = status == Z_STREAM_END ||
                     (sync_ends && (status == Z_OK || status == Z_BUF_ERROR) && z.avail_in == 0);
  if (!ended || produced > limit) return std::nullopt;
  out.resize(produced);
  return out;
}

}  // namespace

std::optional<Dictzip> Dictzip::open(std::string bytes) {
  const std::string_view b(bytes);
  if (b.size() < kFixedHeader + kTrailer) return std::nullopt;
  if (static_cast<unsigned char>(b[0]) != 0x1f || static_cast<unsigned char>(b[1]) != 0x8b ||
      b[2] != 8)
    return std::nullopt;
  const auto flags = static_cast<unsigned char>(b[3]);
  size_t at = kFixedHeader;
  ChunkTable table;
  if (flags & kFlagExtra) {
    if (at + 2 > b.size()) return std::nullopt;
    const uint32_t extra_length = le16(b, at);
    at += 2;
    if (at + extra_length > b.size()) return std::nullopt;
    table = find_chunk_table(b.substr(at, extra_length));
    at += extra_length;
  }
  for (unsigned char flag : {kFlagName, kFlagComment}) {
    if (!(flags & flag)) continue;
    const auto next = skip_zero_terminated(b, at);
    if (!next) return std::nullopt;
    at = *next;
  }
  if (flags & kFlagHeaderCrc) at += 2;
  if (at + kTrailer > b.size()) return std::nullopt;
  const size_t data_end = b.size() - kTrailer;
  const uint64_t stated_size = le16(b, b.size() - 4) | uint64_t{le16(b, b.size() - 2)} << 16;

  Dictzip file;
  if (!table.present) {
    // No table: the whole text at once.
    auto text = inflate_raw(b.substr(at, data_end - at), kMaxDictTextBytes, false);
    if (!text || (text->size() & 0xFFFFFFFF) != stated_size) return std::nullopt;
    file.text_size_ = text->size();
    file.whole_ = std::make_shared<const std::string>(std::move(*text));
    return file;
  }
  if (!table.valid || table.chunk_length == 0 || table.sizes.empty()) return std::nullopt;
  if (table.chunk_length * table.sizes.size() > kMaxDictTextBytes) return std::nullopt;
  uint64_t start = at;
  for (uint32_t size : table.sizes) {
    if (size == 0) return std::nullopt;
    file.chunk_starts_.push_back(start);
    start += size;
  }
  if (start > data_end) return std::nullopt;  // the table points past the data
  file.chunk_starts_.push_back(start);
  file.chunk_length_ = table.chunk_length;
  // The last chunk's own length is known only once it is inflated.
  std::string last;
  file.bytes_ = std::move(bytes);
  if (!file.inflate_chunk(table.sizes.size() - 1, last)) return std::nullopt;
  file.text_size_ = file.chunk_length_ * (table.sizes.size() - 1) + last.size();
  // The trailer's size of the text (modulo 2^32) must agree: a damaged last chunk
  // rarely inflates to the right length.
  if ((file.text_size_ & 0xFFFFFFFF) != stated_size) return std::nullopt;
  return file;
}

bool Dictzip::inflate_chunk(size_t index, std::string& out) const {
  const std::string_view b(bytes_);
  const uint64_t begin = chunk_starts_[index];
  const uint64_t end = chunk_starts_[index + 1];
  // Each chunk ends at a flush point (dictzip ends the stream with an empty block of
  // its own after the last chunk).
  const bool last = index + 2 == chunk_starts_.size();
  auto text = inflate_raw(b.substr(begin, end - begin), chunk_length_, true);
  if (!text || text->empty()) return false;
  if (!last && text->size() != chunk_length_) return false;
  out = std::move(*text);
  return true;
}

std::optional<std::string> Dictzip::read(uint64_t offset, uint64_t length) const {
  if (length > kMaxPieceBytes || offset > text_size_ || length > text_size_ - offset)
    return std::nullopt;
  if (whole_) return whole_->substr(offset, length);
  std::string out;
  out.reserve(length);
  uint64_t position = offset;
  const uint64_t end = offset + length;
  std::string chunk;
  while (position < end) {
    const uint64_t index = position / chunk_length_;
    if (!inflate_chunk(index, chunk)) return std::nullopt;
    const uint64_t within = position - index * chunk_length_;
    if (within >= chunk.size()) return std::nullopt;
    const uint64_t take = std::min<uint64_t>(chunk.size() - within, end - position);
    out.append(chunk, within, take);
    position += take;
  }
  return out;
}

bool Dictzip::inflate_whole() {
  if (whole_) return true;
  auto text = read_all();
  if (!text) return false;
  whole_ = std::make_shared<const std::string>(std::move(*text));
  bytes_.clear();
  bytes_.shrink_to_fit();
  chunk_starts_.clear();
  return true;
}

std::optional<std::string> Dictzip::read_all() const {
  if (whole_) return *whole_;
  std::string out;
  out.reserve(text_size_);
  std::string chunk;
  for (size_t i = 0; i + 1 < chunk_starts_.size(); ++i) {
    if (!inflate_chunk(i, chunk)) return std::nullopt;
    out += chunk;
  }
  if (out.size() != text_size_) return std::nullopt;
  return out;
}

}  // namespace meaning
