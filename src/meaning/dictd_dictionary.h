// One dictd dictionary: its .index and .dict.dz files, read into memory at open.
// Entries are found by their exact headword.
//
// No toolkit, no global state; an object is only read after open, so a loaded
// dictionary may be handed from the thread that read it to another. It stays where
// it was made (the index lines point into its own copy of the index text).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meaning/dictd_index.h"
#include "meaning/dictzip.h"

namespace meaning {

// Larger files are not read: the largest dictionary read (JMdict) is 9 MB a file.
inline constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;
// An entry longer than this is damage, not an entry.
inline constexpr uint64_t kMaxEntryBytes = 64 * 1024;

// The bytes of a file; nothing when it is missing, unreadable or over kMaxFileBytes.
std::optional<std::string> read_file(const std::filesystem::path& path);

class DictdDictionary {
 public:
  // Nothing when either file is missing or unusable (see Dictzip::open); index lines
  // that point outside the text are left out.
  static std::unique_ptr<DictdDictionary> open(const std::filesystem::path& index,
                                               const std::filesystem::path& dict);
  static std::unique_ptr<DictdDictionary> from_bytes(std::string index_text,
                                                     std::string dict_bytes);
  DictdDictionary(const DictdDictionary&) = delete;
  DictdDictionary& operator=(const DictdDictionary&) = delete;

  // The entries under exactly `headword`, in the order of the text; an entry that
  // cannot be read is left out.
  std::vector<std::string> entries(std::string_view headword) const;
  bool has(std::string_view headword) const;

  // Every index line, in index order, and the dictionary's text.
  const std::vector<IndexLine>& lines() const { return lines_; }
  const Dictzip& text() const { return text_; }
  // See Dictzip::inflate_whole.
  bool inflate_whole() { return text_.inflate_whole(); }

 private:
  DictdDictionary(std::string index_text, Dictzip text);
  std::pair<size_t, size_t> range(std::string_view headword) const;

  std::string index_text_;
  std::vector<IndexLine> lines_;  // point into index_text_
  std::vector<uint32_t> sorted_;  // indices into lines_, by headword bytes, then offset
  Dictzip text_;
};

}  // namespace meaning
