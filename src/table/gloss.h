// The gloss engine: Czech grammar terms in a cell glossed in Japanese, by the rows of
// the grammar vocabulary (grammar/grammar_terms.h), applied in its order. Pure (ICU
// inside); no toolkit, no state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grammar/grammar_terms.h"

namespace table {

// What a term's pattern puts in place of the Czech term it matches.
enum class GlossStyle {
  kTermAndGloss,  // "match(gloss)": the term as found, then its gloss
  kGlossOnly,     // the gloss alone
};

// A glossed text and the terms glossed in it, in the order their glosses stand in
// the text (each occurrence once).
struct GlossedText {
  std::string text;
  std::vector<const grammar::Term*> terms;
};

// Normalises (normalize_spaces), then applies every term's pattern
// case-insensitively, left to right, each on the result of the one before.
GlossedText gloss_terms(std::string_view text, GlossStyle style = GlossStyle::kTermAndGloss);

// gloss_terms(text, style).text.
std::string convert_cz_terms(std::string_view text, GlossStyle style = GlossStyle::kTermAndGloss);

}  // namespace table
