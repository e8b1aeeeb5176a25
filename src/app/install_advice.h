// What the start-up error tells the learner to do when the HTTP client or the HTML
// parser cannot be used: where the system installs them (Linux), the command that
// installs them; where they ship beside the program (the Windows zip), to unpack the
// zip again. The text follows the error's description after an empty line.
#pragma once

#include <string_view>

namespace app {

std::string_view install_advice();

}  // namespace app
