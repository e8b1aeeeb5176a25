// Linux: the dynamic loader searches the system's library folders (and the
// program's RUNPATH, which the build does not set); there is nothing to limit.
#include "app/library_search.h"

namespace app {

void limit_library_search() {}

}  // namespace app
