// The text answers of the command line (--help, --version, a usage error) go to the
// terminal the program was started from.
#pragma once

namespace app {

// Makes stdout and stderr reach that terminal; call before writing to them.
void use_starting_console();

}  // namespace app
