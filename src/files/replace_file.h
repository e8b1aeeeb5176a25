// A file replaced whole or not at all: the new bytes go to a temporary file beside
// the target (same folder, hence the same file system), which is flushed and synced
// to the disk and then renamed over the target in one step. Until that rename the
// target is as it was; after it, it holds every byte written. Whatever fails (a full
// disk, a file size limit, a folder that cannot be written), or when the replacement
// is dropped before commit(), the temporary file is removed and the target keeps its
// earlier bytes, or stays absent.
//
// An existing target's permission bits carry over to the new file; a new one gets the
// usual ones (the process's umask on Linux). Paths may hold any characters.
// Failures come as std::error_code values comparable with std::errc
// (no_space_on_device, file_too_large, permission_denied, no_such_file_or_directory,
// is_a_directory, ...) on every platform. Not thread-safe: one replacement serves one
// thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace files {

class FileReplacement {
 public:
  // Creates the temporary file beside `target`; error() tells when it could not.
  explicit FileReplacement(std::filesystem::path target);
  // Removes the temporary file unless commit() succeeded.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends `bytes` to the temporary file; false once any step has failed.
  bool write(std::string_view bytes);
  // Flushes and syncs the temporary file, then renames it over the target; false
  // (the temporary file removed, the target untouched) when any step fails.
  bool commit();

  // The first failure, or none.
  std::error_code error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  void fail(std::error_code error);
  void discard() noexcept;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::intptr_t file_ = -1;  // the temporary file's descriptor or handle; -1 when closed
  bool committed_ = false;
  std::error_code error_;
};

// `bytes` as the whole new content of `target`, by a FileReplacement.
std::error_code replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace files
