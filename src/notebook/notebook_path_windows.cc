#include "notebook/notebook_path.h"

// windows.h first: the other two need its definitions.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace notebook {

std::optional<std::filesystem::path> default_notebook_path() {
  PWSTR folder = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
    CoTaskMemFree(folder);
    return std::nullopt;
  }
  std::filesystem::path path(folder);  // UTF-16: any user name survives
  CoTaskMemFree(folder);
  return path / L"czech-tables" / L"notebook.sqlite3";
}

}  // namespace notebook
