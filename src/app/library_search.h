// Where the program lets the system look for code it loads by name at run time.
// Called first thing in main, before anything can load a library.
#pragma once

namespace app {

// Limits the folders searched for shared libraries loaded by name to the
// program's own folder and the system's. Nothing to do where the system's loader
// already searches only fixed system folders.
void limit_library_search();

}  // namespace app
