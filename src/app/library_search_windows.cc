// Windows looks for a DLL named without a folder in the program's folder, then the
// system's folders, then the current folder and every folder on PATH. A DLL of a
// name Windows or a library asks for (a theme or input-method helper, a TLS
// provider, a delay-loaded import) planted in the current folder (the download
// folder the program was started from) or in a PATH folder a user may write to
// would run in the learner's session. Only the program's folder (its own DLLs) and
// System32 (Windows' own) remain.
//
// The executable's own imports are bound by the loader before main, from the
// program's folder, which comes first in every search order, and the zip carries
// all of them. Every later load goes through these limits, so this runs before
// anything else: Tk, libcurl and Windows itself load DLLs by name as they start, and
// a delay-loaded import is loaded at its first call.
#include "app/library_search.h"

#include <windows.h>

namespace app {

void limit_library_search() {
  // Applies to LoadLibrary and to LoadLibraryEx without search flags, delay-loaded
  // imports included.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  // A load that asks for the altered search order (LOAD_WITH_ALTERED_SEARCH_PATH, as
  // Tcl's [load] does for a package's DLL) ignores those limits and would still try
  // the current folder for the DLL's own imports; the empty DLL directory takes the
  // current folder out of that order too.
  SetDllDirectoryW(L"");
}

}  // namespace app
