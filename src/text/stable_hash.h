// A 64-bit hash of a text that is the same on every machine, build and run (FNV-1a):
// for names that must not change between exports or between the notes that share
// a form, such as an Anki note's GUID and a form's sound file. Not for security.
#pragma once

#include <cstdint>
#include <string_view>

namespace text {

constexpr std::uint64_t stable_hash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a's offset basis
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;  // FNV's 64-bit prime
  }
  return hash;
}

}  // namespace text
