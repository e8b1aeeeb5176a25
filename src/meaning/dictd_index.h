// The index of a dictd dictionary: one line per entry, "headword TAB offset TAB
// length", the two numbers in dictd's base 64 (digits A-Z a-z 0-9 + /, most
// significant first), pointing into the uncompressed .dict text.
//
// Pure; the text is not copied: the headwords point into the text given, which
// must outlive them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace meaning {

struct IndexLine {
  std::string_view headword;
  uint64_t offset = 0;
  uint64_t length = 0;
};

// A dictd number: one to eight base-64 digits (at most 2^48 - 1, larger than any
// dictionary); nothing for an empty text, a longer one or any other character.
std::optional<uint64_t> decode_dictd_number(std::string_view digits);

// The lines of an index text, in file order. A line with another number of fields,
// an empty headword or a number that does not decode is left out, as is a last
// line cut short by a truncated file (one without its final line break); so is a
// line whose length is zero or larger than `max_length`.
std::vector<IndexLine> parse_dictd_index(std::string_view text, uint64_t max_length);

}  // namespace meaning
