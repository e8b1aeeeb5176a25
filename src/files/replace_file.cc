// POSIX: open(O_EXCL) beside the target, write, fsync, rename(2), then an fsync of
// the folder so that the rename itself outlives a power cut.
#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace files {
namespace {

std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

// ".anki.txt.tmp-1234-7": hidden beside the target, named after the process and a
// count so that two exports (of two windows or processes) never share one.
std::filesystem::path temporary_name(const std::filesystem::path& target, int attempt) {
  static std::atomic<unsigned> count{0};
  std::filesystem::path name = target.parent_path();
  name /= "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
          std::to_string(count++) + (attempt ? "-" + std::to_string(attempt) : "");
  return name;
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  struct stat existing {};
  const bool replaces = ::stat(target_.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) {
    fail(std::make_error_code(std::errc::is_a_directory));
    return;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporary_name(target_, attempt);
    // 0666 under the umask, as any new file of the program's; O_EXCL: never another's file.
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file_ = fd;
      if (replaces) ::fchmod(fd, existing.st_mode & 07777);  // best effort: the bytes matter
      return;
    }
    if (errno != EEXIST) break;
  }
  const std::error_code error = last_error();
  temporary_.clear();  // nothing of ours to remove
  fail(error);
}

FileReplacement::~FileReplacement() {
  if (!committed_) discard();
}

bool FileReplacement::write(std::string_view bytes) {
  while (!error_ && !bytes.empty()) {
    const ssize_t n = ::write(static_cast<int>(file_), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(last_error());
    } else {
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  return !error_;
}

bool FileReplacement::commit() {
  if (committed_ || error_) return committed_;
  const int fd = static_cast<int>(file_);
  if (::fsync(fd) != 0) {
    fail(last_error());
    return false;
  }
  file_ = -1;
  if (::close(fd) != 0) {
    fail(last_error());
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    fail(last_error());
    return false;
  }
  committed_ = true;
  temporary_.clear();  // it is the target now
  // The rename is done; a folder that cannot be synced (some file systems refuse)
  // still holds the new file, so a failure here is no failure of the replacement.
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void FileReplacement::fail(std::error_code error) {
  if (!error_) error_ = error;
  discard();
}

void FileReplacement::discard() noexcept {
  if (file_ >= 0) ::close(static_cast<int>(file_));
  file_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::error_code replace_file(const std::filesystem::path& target, std::string_view bytes) {
  FileReplacement replacement(target);
  if (replacement.write(bytes)) replacement.commit();
  return replacement.error();
}

}  // namespace files
