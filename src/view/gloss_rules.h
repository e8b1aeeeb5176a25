// The gloss rules: which Czech grammar terms in a cell get a Japanese gloss, and
// which gloss. Constant data only; cell_text_rules.h applies them.
#pragma once

#include <span>
#include <string_view>

namespace view {

// One gloss rule: the pattern in the usual notation ("\b" word boundary, "\s" white
// space, "\d" decimal digit) and its gloss. The patterns are translated to ICU syntax
// with the word class of cell_text_rules.h and compiled once, on first use; a gloss
// holds no "$" or "\".
struct GlossRule {
  std::string_view pattern;
  std::string_view gloss;
};

// The 24 rules, in the order they are applied.
extern const std::span<const GlossRule> kGlossRules;

}  // namespace view
