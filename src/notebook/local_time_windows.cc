#include "notebook/local_time.h"

#include <ctime>

namespace notebook {

std::string local_time_text(Seconds when, const char* format) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm tm{};
  if (localtime_s(&tm, &t) != 0) return "";
  char text[64];
  return std::strftime(text, sizeof text, format, &tm) > 0 ? text : "";
}

}  // namespace notebook
