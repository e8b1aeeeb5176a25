#include "process_memory.h"

#include <cstdio>
#include <cstring>

namespace czt_test {
namespace {

// The value of the "<field>: <n> kB" line of /proc/self/status.
long status_kb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  const size_t field_length = std::strlen(field);
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, field_length) == 0 && line[field_length] == ':' &&
        std::sscanf(line + field_length + 1, "%ld kB", &kb) == 1)
      break;
  }
  std::fclose(f);
  return kb;
}

}  // namespace

long resident_kb() { return status_kb("VmRSS"); }
long peak_resident_kb() { return status_kb("VmHWM"); }

}  // namespace czt_test
