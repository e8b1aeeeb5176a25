#include "suggest/processor_time.h"

#include <ctime>

namespace suggest {

std::chrono::microseconds processor_time() {
  return std::chrono::microseconds(static_cast<long long>(std::clock()) * 1000000 / CLOCKS_PER_SEC);
}

}  // namespace suggest
