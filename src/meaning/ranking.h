// Which English and which Japanese words a meaning shows: the whole ranking rule,
// in one place. Pure; the table's facts come in as plain values (meaning_table.h).
//
// English (the English-Czech dictionary read in reverse):
//  - noise is dropped: headwords with capitals for a Czech word without them,
//    phrases when a one-word headword exists, headwords of another part of speech
//    than the one asked for when others remain;
//  - each headword scores: how often WordNet met it (as the part of speech asked
//    for), how strong its best Japanese word is and how many senses of JMdict
//    carry it (common words carry many), the word list knowing it, the Czech word
//    being its first translation; less for a headword with many Czech
//    translations (the Czech word is one sense among many), a labelled
//    translation or a plural; more for each other headword that shares one of its
//    Japanese words (they are the same sense), and the more of its other Czech
//    translations the other headwords give too (the Czech word is its main sense);
//  - at most kMaxEnglish of them, best first, within english_margin of the best.
// Japanese (JMdict's words for the chosen English headwords):
//  - only words of the part of speech asked for; for an adjective with none that
//    can be trusted, the strongest noun with "の" ("jarní": 春の);
//  - a word scores its strength for each chosen headword, more for the better
//    headword, and more when several headwords give it; a verb's noun ("旅行" for
//    "travel") counts less than a verb;
//  - a word at the start of another candidate ("頭" in "頭部") takes its place when
//    it is nearly as strong;
//  - at most kMaxJapanese, best first, each at least japanese_share of the best,
//    and none when the best is weaker than japanese_floor (nothing rather than noise);
//  - the English-Japanese word list's words only when JMdict has none, and then
//    marked as a reference translation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meaning/meaning_table.h"
#include "meaning/part_of_speech.h"

namespace meaning {

inline constexpr size_t kMaxEnglish = 3;
inline constexpr size_t kMaxJapanese = 3;

// The weights of the rule above, tuned on common lemmas (tests/meaning/data).
struct RankingOptions {
  double word_count_weight = 0.375;    // per e-fold of WordNet's count
  double strength_weight = 0.28;       // the best Japanese word's strength
  double gloss_weight = 0.15;          // per e-fold of JMdict senses carrying it
  double first_gloss_weight = 0.225;   // ... as their first gloss
  double translations_weight = 0.675;  // less per e-fold of Czech translations
  double first_translation = 0.45;
  double first_common = 0.15;  // more when the word is common too (met common_count times)
  double common_count = 10;
  double late_translation = 0.425;  // less by the Czech word's place among the translations (0-1)
  double in_word_list = 0.3;
  double shared_sense = 0.32;  // per other headword sharing a Japanese word, two at most
  // The share of a headword's other Czech translations that the other headwords
  // give too: "happy" (šťastný, veselý, ...) is more of šťastný than "bright"
  // (jasný, světlý, chytrý, ...) is.
  double cohesion_weight = 1.5;
  double cohesion_smoothing = 3.0;  // translations added to the count, against small ones
  double labelled = 1.0;
  double plural = 0.5;
  double english_margin = 0.8;
  double rank_decay = 1.5;        // the k-th headword's Japanese weighs 1 / (1 + k * this)
  double unchosen_weight = 0.15;  // ... and this much more for a headword not shown
  double verbal_noun = 0.6;       // a verb's noun beside verbs
  double japanese_floor = 0.5;    // no Japanese when the best scores less
  double consensus = 0.15;        // more per other headword giving the same word
  double contained_share = 0.7;   // a word starting another takes its place from this share
  double japanese_share = 0.6;
};

struct Ranked {
  std::vector<std::string> english;
  std::vector<std::string> japanese;
  bool japanese_from_word_list = false;
};

Ranked rank_meaning(std::string_view czech, const std::vector<EnglishView>& choices,
                    PartOfSpeech wanted, const RankingOptions& options = {});

}  // namespace meaning
