// The notebook's words for the learner: the status line's message for a problem of the
// store, and a date as the notebook window shows it. Pure; no toolkit.
#pragma once

#include <string>

#include "notebook/notebook_store.h"

namespace app {

// The status line's one message for a problem of the store.
std::string problem_text(const notebook::Problem& problem);

// A date in local time, as the notebook shows it: "2026-12-15".
std::string date_text(notebook::Seconds when);

}  // namespace app
