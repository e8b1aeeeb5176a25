// A look over a page's raw markup before libxml2 parses it, for what the parser
// would spend far too long on. Pure; no libxml2.
#pragma once

#include <cstddef>
#include <string_view>

namespace reader {

// True when a start tag holds more than `max_attributes` attributes. libxml2 checks
// each attribute of a tag against all before it, so such a tag costs time that grows
// with the square of its length; this one pass finds it first. It reads tags as
// libxml2 does closely enough to count (names, "=", quoted and bare values; comments,
// script and style content skipped), and where unsure it keeps counting, so it never
// counts fewer attributes than libxml2 reads.
bool has_crowded_start_tag(std::string_view html, size_t max_attributes);

}  // namespace reader
