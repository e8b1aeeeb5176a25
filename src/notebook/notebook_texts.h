// The notebook's words for the learner, and the one rule that decides when a lookup
// falls back to a saved table. Pure; no toolkit.
#pragma once

#include <string>
#include <string_view>

#include "notebook/notebook_store.h"
#include "reader/fetch_error.h"

namespace notebook {

// The status line's one message for a problem of the store.
std::string problem_text(const Problem& problem);

// A date in local time, as the notebook shows it: "2026-12-15".
std::string date_text(Seconds when);

// Whether a failure means the site could not be reached at all (no name, no
// connection, no TLS session, no answer in time), as when the computer is offline;
// an answer from the site (an error status, an odd page) is not.
bool site_unreachable(reader::FetchFailure kind);

}  // namespace notebook
