// The one question the transcription cannot answer from spelling alone: whether a
// d, t or n before i, í or ě is soft (děti, nic) or stays hard, as in many loans
// (politika, diplom). An oracle answers it for one word at a time; the rules work
// without one (every such consonant is then soft, Czech's plain rule).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace speech {

class PalatalOracle {
 public:
  virtual ~PalatalOracle() = default;

  // `word` is one word's lower-case Czech letters in UTF-8 (nothing else). The
  // answer has one entry per d, t or n that stands before i, í or ě, in the order
  // of the word (asks_palatal in czech_sounds.h): true when it is soft. nullopt
  // when the oracle cannot tell for this word; the caller then applies the plain
  // rule. May be called from any thread.
  virtual std::optional<std::vector<bool>> palatal(std::string_view word) const = 0;
};

}  // namespace speech
