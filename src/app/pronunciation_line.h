// How a word is said, as the window and the cards show it: the pronunciation line
// under the meaning line, a grid cell's tooltip and the pronunciation on a card's
// front, all in IPA made by the transcription rules (speech/czech_phonology.h). Pure;
// no toolkit. The oracle (speech/palatal_oracle.h) may be null: then d, t and n
// before i, í and ě are soft unless the rules know the loan.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "speech/palatal_oracle.h"

namespace app {

// What the line starts with.
inline constexpr const char* kPronunciationPrefix = "発音：";

// How much of a cell's text its tooltip and card pronounce: more than any cell of
// forms holds, little enough that a hostile page's huge cell costs nothing.
inline constexpr std::size_t kMaxPronouncedChars = 200;

// "発音：[ˈɦrat]": the IPA of `base_word` (the base form without hyphenation marks)
// in square brackets; when `typed_word` is said otherwise, it follows on one line
// after an ideographic space with its own IPA: "発音：[ˈɦrat]　hradu [ˈɦradu]". A
// base form without Czech letters leaves the typed word alone ("発音：hradu
// [ˈɦradu]"); "" when neither has any.
std::string pronunciation_line(std::string_view base_word, std::string_view typed_word,
                               const speech::PalatalOracle* oracle);

// The IPA of each form of a cell's text (the first kMaxPronouncedChars), in
// brackets and parted as the cell parts its forms: "potoku, potoce" gives
// "[ˈpotoku], [ˈpotot͡sɛ]", "nesl jsem" (one form) "[ˈnɛsl̩ sɛm]". Forms without
// Czech letters are left out; "" when none has any.
std::string forms_ipa(std::string_view cell_text, const speech::PalatalOracle* oracle);

// A form cell's tooltip: "発音：" and forms_ipa; "" when that is empty.
std::string pronunciation_tooltip(std::string_view cell_text, const speech::PalatalOracle* oracle);

}  // namespace app
