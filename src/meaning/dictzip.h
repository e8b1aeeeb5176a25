// The text of a dictd .dict.dz file: a gzip file whose header's extra field holds
// dictzip's random-access table ("RA": chunk length, chunk count, each chunk's
// compressed size), so that a piece of the text is read by inflating only the
// chunks it lies in. A plain gzip file (no table) is inflated whole instead.
//
// Pure; the file's bytes are given. Every offset and size the file states is
// checked against the bytes there are before it is used: a damaged or hostile file
// gives no text, never a read outside the bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meaning {

// Limits on what a file may claim: longer texts are refused, whatever the header says.
inline constexpr uint64_t kMaxDictTextBytes = uint64_t{64} << 20;
// A piece asked for at once; dictionary entries are a few hundred bytes.
inline constexpr uint64_t kMaxPieceBytes = uint64_t{1} << 20;

class Dictzip {
 public:
  // Reads the header and the chunk table of `bytes` (a plain gzip file is inflated
  // here, up to kMaxDictTextBytes). Nothing when the bytes are no gzip file, the
  // table is inconsistent (no chunks, chunks past the end of the bytes, a text over
  // the limit) or a plain file does not inflate.
  static std::optional<Dictzip> open(std::string bytes);

  // The text's length as the table states it.
  uint64_t size() const { return text_size_; }

  // `length` bytes of the text from `offset`; nothing when they lie outside the
  // text, length is over kMaxPieceBytes, or a chunk does not inflate to its stated
  // length.
  std::optional<std::string> read(uint64_t offset, uint64_t length) const;

  // The whole text; nothing when any chunk is damaged.
  std::optional<std::string> read_all() const;

  // Inflates the whole text once and keeps it instead of the compressed bytes, so
  // that later reads are copies (about twice the memory, a hundredth of the time per
  // read). False, and nothing changed, when a chunk is damaged.
  bool inflate_whole();

 private:
  Dictzip() = default;
  bool inflate_chunk(size_t index, std::string& out) const;

  std::string bytes_;
  uint64_t chunk_length_ = 0;           // uncompressed bytes per chunk (the last may hold fewer)
  std::vector<uint64_t> chunk_starts_;  // offsets into bytes_, one past the last chunk at the end
  uint64_t text_size_ = 0;
  std::shared_ptr<const std::string> whole_;  // a plain gzip file's text
};

}  // namespace meaning
