// A table read from a page: rows of cell texts, as the reader hands them on. The table
// model is built from them (table_model.h); the notebook saves them as they came.
#pragma once

#include <string>
#include <vector>

namespace table {

// Rows of cell texts; a row holds at least one cell, texts are not normalised.
using TableRows = std::vector<std::vector<std::string>>;

}  // namespace table
