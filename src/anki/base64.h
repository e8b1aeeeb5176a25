// Bytes as base64 (RFC 4648, with padding), as AnkiConnect's storeMediaFile takes a
// file's contents. Pure.
#pragma once

#include <string>
#include <string_view>

namespace anki {

std::string base64(std::string_view bytes);

}  // namespace anki
