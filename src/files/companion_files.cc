// Installed on Linux: Debian's hunspell-cs folder, the toolkit's, ICU's and espeak-ng's
// own data, and the program's meaning table under <prefix>/share/czech-tables (beside
// the executable for a program run from its build folder).
#include "files/companion_files.h"

#include <system_error>

namespace files {

std::filesystem::path dictionary_folder() { return "/usr/share/hunspell"; }

std::filesystem::path meaning_folder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "/usr/share/czech-tables";
  const std::filesystem::path beside = program.parent_path();
  if (std::filesystem::exists(beside / kMeaningTableFile, error)) return beside;
  return beside.parent_path() / "share" / "czech-tables";
}

std::optional<std::filesystem::path> tcl_library() { return std::nullopt; }

std::optional<std::filesystem::path> icu_data_folder() { return std::nullopt; }

std::optional<std::filesystem::path> espeak_data_folder() { return std::nullopt; }

}  // namespace files
