// Installed on Linux: Debian's hunspell-cs and dict-freedict-* folders, the toolkit's, ICU's and
// espeak-ng's own data.
#include "files/companion_files.h"

namespace files {

std::filesystem::path dictionary_folder() { return "/usr/share/hunspell"; }

std::filesystem::path meaning_folder() { return "/usr/share/dictd"; }

std::optional<std::filesystem::path> tcl_library() { return std::nullopt; }

std::optional<std::filesystem::path> icu_data_folder() { return std::nullopt; }

std::optional<std::filesystem::path> espeak_data_folder() { return std::nullopt; }

}  // namespace files
