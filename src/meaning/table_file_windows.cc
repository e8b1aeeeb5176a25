// Windows: ReadFile at an offset given in an OVERLAPPED structure (the handle is
// synchronous, so each read waits for itself and shares no file position), on a
// file opened by its UTF-16 name.
#include <windows.h>

#include <algorithm>

#include "meaning/table_bytes.h"

namespace meaning {
namespace {

class TableFile : public TableBytes {
 public:
  TableFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}
  ~TableFile() override { CloseHandle(file_); }
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, size_t length, char* out) const override {
    if (offset > size_ || length > size_ - offset) return false;
    size_t done = 0;
    while (done < length) {
      OVERLAPPED at{};
      const uint64_t position = offset + done;
      at.Offset = static_cast<DWORD>(position & 0xFFFFFFFF);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(std::min<size_t>(length - done, 1u << 20));
      if (!ReadFile(file_, out + done, want, &n, &at) || n == 0) return false;
      done += n;
    }
    return true;
  }

 private:
  HANDLE file_;
  uint64_t size_;
};

}  // namespace

std::unique_ptr<TableBytes> open_table_file(const std::filesystem::path& path) {
  HANDLE file =
      CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart <= 0 ||
      static_cast<uint64_t>(size.QuadPart) > kMaxTableBytes) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<TableFile>(file, static_cast<uint64_t>(size.QuadPart));
}

}  // namespace meaning
