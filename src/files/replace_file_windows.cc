// Windows: CreateFileW(CREATE_NEW) beside the target, WriteFile, FlushFileBuffers,
// then MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, which
// returns only once the move is on the disk. Paths go to the wide-character API, so
// any name works. Windows' error codes are turned into the std::errc conditions the
// header names.
#include "files/replace_file.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace files {
namespace {

std::error_code error_of(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_TOO_LARGE:
      return std::make_error_code(std::errc::file_too_large);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    default:
      return std::error_code(static_cast<int>(code), std::system_category());
  }
}

std::error_code last_error() { return error_of(GetLastError()); }

HANDLE handle_of(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// ".anki.txt.tmp-1234-7": beside the target, named after the process and a count so
// that two exports (of two windows or processes) never share one.
std::filesystem::path temporary_name(const std::filesystem::path& target, int attempt) {
  static std::atomic<unsigned> count{0};
  std::filesystem::path name = target.parent_path();
  name /= L"." + target.filename().wstring() + L".tmp-" + std::to_wstring(GetCurrentProcessId()) +
          L"-" + std::to_wstring(count++) + (attempt ? L"-" + std::to_wstring(attempt) : L"");
  return name;
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  const DWORD attributes = GetFileAttributesW(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    fail(std::make_error_code(std::errc::is_a_directory));
    return;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporary_name(target_, attempt);
    // CREATE_NEW: never another's file. Hidden until it takes the target's place.
    HANDLE h = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      file_ = reinterpret_cast<std::intptr_t>(h);
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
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
    const DWORD chunk = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle_of(file_), bytes.data(), chunk, &written, nullptr)) {
      fail(last_error());
    } else {
      bytes.remove_prefix(written);
    }
  }
  return !error_;
}

bool FileReplacement::commit() {
  if (committed_ || error_) return committed_;
  HANDLE h = handle_of(file_);
  if (!FlushFileBuffers(h)) {
    fail(last_error());
    return false;
  }
  file_ = -1;
  if (!CloseHandle(h)) {
    fail(last_error());
    return false;
  }
  // The new file is shown like any other once it is the target.
  SetFileAttributesW(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    fail(last_error());
    return false;
  }
  committed_ = true;
  temporary_.clear();  // it is the target now
  return true;
}

void FileReplacement::fail(std::error_code error) {
  if (!error_) error_ = error;
  discard();
}

void FileReplacement::discard() noexcept {
  if (file_ != -1) CloseHandle(handle_of(file_));
  file_ = -1;
  if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
  temporary_.clear();
}

std::error_code replace_file(const std::filesystem::path& target, std::string_view bytes) {
  FileReplacement replacement(target);
  if (replacement.write(bytes)) replacement.commit();
  return replacement.error();
}

}  // namespace files
