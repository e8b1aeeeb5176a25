// Linux: stdout and stderr are the terminal's already.
#include "app/console.h"

namespace app {

void use_starting_console() {}

}  // namespace app
