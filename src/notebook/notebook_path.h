// Where the learner's notebook lives: one file in the user's data folder.
//
//   Linux and others  $XDG_DATA_HOME/czech-tables/notebook.sqlite3
//                     ($XDG_DATA_HOME unset, empty or relative: ~/.local/share)
//   Windows           %APPDATA%\czech-tables\notebook.sqlite3 (the roaming
//                     application data folder, read as UTF-16)
//
// Nothing when no such folder can be named (no home folder); the program then keeps
// no notebook. The folder is not created here.
#pragma once

#include <filesystem>
#include <optional>

namespace notebook {

std::optional<std::filesystem::path> default_notebook_path();

}  // namespace notebook
