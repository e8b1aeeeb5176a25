// Windows: everything beside czech-tables.exe, as the zip lays it out:
//   czech-tables.exe, *.dll, icudt*.dat
//   lib/tcl8.6, lib/tk8.6
//   dictionaries/cs_CZ.aff, dictionaries/cs_CZ.dic
//   dictionaries/freedict-eng-ces.index, .dict.dz; freedict-eng-jpn.index, .dict.dz
//   espeak-ng-data/ (phontab, phonindex, phondata, intonations, cs_dict, lang/zlw/cs)
#include "files/companion_files.h"

#include <windows.h>

#include <string>

namespace files {
namespace {

// The executable's folder, read as UTF-16 so that any folder name survives.
std::filesystem::path executable_folder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return std::filesystem::current_path();
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);  // a long path: try a larger buffer
  }
}

}  // namespace

std::filesystem::path dictionary_folder() { return executable_folder() / "dictionaries"; }

std::filesystem::path meaning_folder() { return executable_folder() / "dictionaries"; }

std::optional<std::filesystem::path> tcl_library() {
  return executable_folder() / "lib" / "tcl8.6";
}

std::optional<std::filesystem::path> icu_data_folder() { return executable_folder(); }

std::optional<std::filesystem::path> espeak_data_folder() { return executable_folder(); }

}  // namespace files
