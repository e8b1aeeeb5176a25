// The order of the notebook window's saved words: by any of its columns, either way.
// Words, base forms (without hyphenation marks) and meanings in Czech alphabetical
// order (ch after h, č after c, letters of any case together); lookups and dates by
// number; lines that tie keep the store's order (the latest saved first). Pure; no
// toolkit.
#pragma once

#include <vector>

#include "notebook/saved_entry.h"

namespace app {

enum class SavedOrder { kWord, kBaseForm, kMeaning, kLookups, kSavedAt };

void sort_saved_lines(std::vector<notebook::SavedLine>& lines, SavedOrder by, bool descending);

// How a column is first sorted when its heading is clicked: the numbers the highest
// first (the most looked up, the latest saved), the words from A.
bool first_descending(SavedOrder by);

}  // namespace app
