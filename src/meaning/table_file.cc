// Linux: pread on a descriptor kept open, so that reads from several threads never
// share a file position.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "meaning/table_bytes.h"

namespace meaning {
namespace {

class TableFile : public TableBytes {
 public:
  TableFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~TableFile() override { close(fd_); }
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, size_t length, char* out) const override {
    if (offset > size_ || length > size_ - offset) return false;
    size_t done = 0;
    while (done < length) {
      const ssize_t n = pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // an error, or the file shrank under us
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

}  // namespace

std::unique_ptr<TableBytes> open_table_file(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      static_cast<uint64_t>(info.st_size) > kMaxTableBytes) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<TableFile>(fd, static_cast<uint64_t>(info.st_size));
}

}  // namespace meaning
