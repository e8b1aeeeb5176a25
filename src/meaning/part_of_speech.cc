#include "meaning/part_of_speech.h"

namespace meaning {

PartsOfSpeech accepted_parts(PartOfSpeech wanted) {
  switch (wanted) {
    case PartOfSpeech::kNoun:
      return kNounBit | kPronounBit | kNumeralBit;
    case PartOfSpeech::kVerb:
      return kVerbBit;
    case PartOfSpeech::kAdjective:
      return kAdjectiveBit;
    case PartOfSpeech::kAdverb:
      return kAdverbBit | kNounBit | kPronounBit;
    case PartOfSpeech::kPronoun:
      return kPronounBit | kNounBit;
    case PartOfSpeech::kNumeral:
      return kNumeralBit | kNounBit;
    case PartOfSpeech::kDeclined:
      return kNounBit | kAdjectiveBit | kPronounBit | kNumeralBit;
    case PartOfSpeech::kUnknown:
    case PartOfSpeech::kProperNoun:
    case PartOfSpeech::kOther:
      return 0;
  }
  return 0;
}

PartsOfSpeech part_bit(PartOfSpeech part) {
  switch (part) {
    case PartOfSpeech::kNoun:
      return kNounBit;
    case PartOfSpeech::kVerb:
      return kVerbBit;
    case PartOfSpeech::kAdjective:
      return kAdjectiveBit;
    case PartOfSpeech::kAdverb:
      return kAdverbBit;
    case PartOfSpeech::kPronoun:
      return kPronounBit;
    case PartOfSpeech::kNumeral:
      return kNumeralBit;
    default:
      return 0;
  }
}

}  // namespace meaning
