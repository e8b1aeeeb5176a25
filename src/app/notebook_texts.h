// The notebook's words for the learner: the status line's message for a problem of the
// store, a date as the notebook window shows it, and what the window says of an
// entry's lookups. Pure; no toolkit.
#pragma once

#include <cstdint>
#include <string>

#include "notebook/notebook_store.h"

namespace app {

// The status line's one message for a problem of the store.
std::string problem_text(const notebook::Problem& problem);

// A date in local time, as the notebook shows it: "2026-12-15".
std::string date_text(notebook::Seconds when);

// Beside the lemma line, from an entry's second lookup on: "3回目"; "" before.
std::string lookup_count_text(std::int64_t count);

// The lookup of an entry not saved on which the status line says how to save it,
// and what it says: "3回目の検索です。Ctrl+S で単語帳に保存できます".
inline constexpr std::int64_t kSaveHintLookup = 3;
std::string save_hint_text(std::int64_t count);

}  // namespace app
