// Calendar times in the learner's own time zone, for the dates the notebook shows
// and names set-aside files with. The C library's thread-safe call differs per
// platform (localtime_r / localtime_s): local_time.cc and local_time_windows.cc.
#pragma once

#include <string>

#include "notebook/saved_entry.h"

namespace notebook {

// `when` (seconds since 1970, UTC) in local time, written with strftime's `format`.
std::string local_time_text(Seconds when, const char* format);

}  // namespace notebook
