#include "notebook/notebook_path.h"

#include <cstdlib>

namespace notebook {
namespace {

// An environment value that names an absolute folder, as the XDG rules ask.
std::optional<std::filesystem::path> absolute_folder(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path folder(value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> default_notebook_path() {
  std::optional<std::filesystem::path> data = absolute_folder("XDG_DATA_HOME");
  if (!data) {
    const std::optional<std::filesystem::path> home = absolute_folder("HOME");
    if (!home) return std::nullopt;
    data = *home / ".local" / "share";
  }
  return *data / "czech-tables" / "notebook.sqlite3";
}

}  // namespace notebook
