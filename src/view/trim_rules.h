// Trimming of Unicode white space, shared by the lookup action and the clipboard watch.
#pragma once

#include <string>
#include <string_view>

namespace view {

// Removes Unicode white space (U+00A0 and U+3000 included) from both ends.
std::string trim_white_space(std::string_view text);

}  // namespace view
