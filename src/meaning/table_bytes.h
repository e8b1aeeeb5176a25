// Where the meaning table's bytes are read from: the file, piece by piece (the
// program), or a string held in memory (tests, the fuzz target). Reading a piece of
// the file copies it; nothing of the file is mapped or kept, so the table costs the
// program only the pieces a lookup holds while it runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace meaning {

// Larger files are not read: the meaning table is a few megabytes.
inline constexpr uint64_t kMaxTableBytes = uint64_t{256} << 20;

class TableBytes {
 public:
  virtual ~TableBytes() = default;
  virtual uint64_t size() const = 0;
  // `length` bytes from `offset` into `out`; false (and `out` unusable) when they
  // lie outside the bytes or cannot be read.
  virtual bool read(uint64_t offset, size_t length, char* out) const = 0;
};

// Bytes held in memory.
class HeldBytes : public TableBytes {
 public:
  explicit HeldBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, size_t length, char* out) const override;

 private:
  std::string bytes_;
};

// A file opened for reading (table_file.cc, table_file_windows.cc): nothing when it
// is missing, not a regular file, empty or over kMaxTableBytes. Reads may come from
// any thread.
std::unique_ptr<TableBytes> open_table_file(const std::filesystem::path& path);

}  // namespace meaning
