// What kind of word a meaning is asked for, and which kinds of dictionary word may
// answer it. The one home of the program's parts of speech. Pure.
#pragma once

#include <cstdint>

namespace meaning {

// The part of speech a caller asks for. A Czech table tells what its word is:
// cases make a noun, an adjective, a pronoun or a numeral (kDeclined when the
// table does not tell which), persons a verb.
enum class PartOfSpeech {
  kUnknown,
  kNoun,
  kVerb,
  kAdjective,
  kAdverb,
  kProperNoun,
  kOther,
  kPronoun,
  kNumeral,
  kDeclined,
};

// The parts of speech a dictionary word may carry, as bits: a Japanese word often
// has several ("noun or participle which takes the aux. verb suru" is a noun and a
// verb).
using PartsOfSpeech = uint8_t;
inline constexpr PartsOfSpeech kNounBit = 1;
inline constexpr PartsOfSpeech kVerbBit = 2;
inline constexpr PartsOfSpeech kAdjectiveBit = 4;
inline constexpr PartsOfSpeech kAdverbBit = 8;
inline constexpr PartsOfSpeech kPronounBit = 16;
inline constexpr PartsOfSpeech kNumeralBit = 32;
inline constexpr PartsOfSpeech kOtherBit = 64;

// The bits a word must share to answer `wanted`: a noun may be answered by a
// pronoun or a numeral too, an adverb by a noun (Japanese temporal nouns, "今日")
// or a pronoun ("ここ"); 0 (anything) for kUnknown, kOther and kProperNoun.
PartsOfSpeech accepted_parts(PartOfSpeech wanted);

// The bit of a part of speech the English-Czech dictionary names; 0 when it names
// none the program tells apart.
PartsOfSpeech part_bit(PartOfSpeech part);

}  // namespace meaning
