// The lemma line: the line above the grid with the page's base form, hyphenation marks
// kept ("原形（分綴）：po-tok"). Pure; no toolkit.
#pragma once

#include <string>
#include <string_view>

namespace app {

// "原形（分綴）：" + normalize_spaces(base_form), or "" when that is empty.
std::string lemma_line(std::string_view base_form);

}  // namespace app
