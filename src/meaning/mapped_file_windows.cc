// Windows: CreateFileMapping over a file opened for reading (its name as UTF-16),
// the handles closed once the view is mapped.
#include <windows.h>

#include "meaning/mapped_file.h"

namespace meaning {

std::unique_ptr<MappedFile> MappedFile::open(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  const void* data = nullptr;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
      static_cast<uint64_t>(size.QuadPart) <= kMaxMappedBytes) {
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping != nullptr) {
      data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
      CloseHandle(mapping);  // the view keeps the mapping alive
    }
  }
  CloseHandle(file);
  if (data == nullptr) return nullptr;
  return std::unique_ptr<MappedFile>(new MappedFile(data, static_cast<size_t>(size.QuadPart)));
}

MappedFile::~MappedFile() { UnmapViewOfFile(data_); }

}  // namespace meaning
