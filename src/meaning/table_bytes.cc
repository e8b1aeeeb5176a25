#include "meaning/table_bytes.h"

#include <cstring>

namespace meaning {

bool HeldBytes::read(uint64_t offset, size_t length, char* out) const {
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  if (length > 0) std::memcpy(out, bytes_.data() + offset, length);
  return true;
}

}  // namespace meaning
