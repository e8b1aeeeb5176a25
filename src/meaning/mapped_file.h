// A file mapped read-only into memory: its pages are read from the disk (or the
// page cache) when first touched, so opening costs no reading, and pages never
// touched never count as the program's memory. The bytes stay valid while the
// object lives; it may be read from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace meaning {

// Larger files are not mapped: the meaning table is a few megabytes.
inline constexpr uint64_t kMaxMappedBytes = uint64_t{256} << 20;

class MappedFile {
 public:
  // Nothing when the file is missing, not a regular file, empty, over
  // kMaxMappedBytes or cannot be mapped.
  static std::unique_ptr<MappedFile> open(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedFile(const void* data, size_t size) : data_(data), size_(size) {}
  const void* data_;
  size_t size_;
};

}  // namespace meaning
