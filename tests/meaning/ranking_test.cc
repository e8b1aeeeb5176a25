#include "meaning/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meaning {
namespace {

using P = PartOfSpeech;

EnglishCandidate english(std::string headword, int japanese_senses, int translations, int position,
                         bool marked = false, P pos = P::kUnknown) {
  return {{std::move(headword), pos, position, translations, marked}, japanese_senses};
}

TEST(RankingTest, ChoosesEnglishWords) {
  struct Case {
    const char* name;
    const char* czech;
    std::vector<EnglishCandidate> candidates;
    P wanted;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"phrases and an archaic spelling beside common words",
       "žena",
       {english("a bit of fluff", 0, 1, 0), english("feme", 0, 1, 0), english("woman", 1, 8, 2),
        english("wife", 1, 4, 1)},
       P::kUnknown,
       {"woman", "wife"}},
      {"a card game after a body part",
       "oko",
       {english("blackjack", 1, 2, 1), english("eye", 3, 3, 0)},
       P::kUnknown,
       {"eye", "blackjack"}},
      {"a rare word unknown to the Japanese dictionary beside a common one",
       "oko",
       {english("blackjack", 0, 2, 1), english("eye", 3, 3, 0)},
       P::kUnknown,
       {"eye"}},
      {"names and abbreviations for a word without capitals",
       "práce",
       {english("Job", 2, 1, 0), english("WORK", 0, 1, 0), english("job", 3, 5, 1)},
       P::kUnknown,
       {"job"}},
      {"digits and punctuation",
       "první",
       {english("1st", 0, 1, 0), english("eat!", 0, 1, 0), english("first", 4, 6, 0)},
       P::kUnknown,
       {"first"}},
      {"a phrase when no single word exists",
       "vodní tok",
       {english("water course", 0, 1, 0), english("a course of the water here", 0, 1, 0)},
       P::kUnknown,
       {"water course"}},
      {"labelled translations after plain ones",
       "žrát",
       {english("gobble", 1, 2, 0, /*marked=*/true), english("devour", 1, 2, 0)},
       P::kUnknown,
       {"devour", "gobble"}},
      {"the part of speech wanted",
       "jet",
       {english("jet", 3, 4, 0, false, P::kNoun), english("go", 5, 9, 1, false, P::kVerb),
        english("ride", 2, 6, 0, false, P::kVerb)},
       P::kVerb,
       {"go", "ride"}},
      {"the part of speech wanted but absent",
       "jet",
       {english("jet", 3, 4, 0, false, P::kNoun)},
       P::kVerb,
       {"jet"}},
      {"at most four",
       "velký",
       {english("big", 4, 9, 0), english("large", 4, 9, 0), english("great", 4, 9, 0),
        english("grand", 4, 9, 0), english("huge", 4, 9, 0)},
       P::kUnknown,
       {"big", "large", "great", "grand"}},
      {"nothing", "xyz", {}, P::kUnknown, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_english(c.czech, c.candidates, c.wanted), c.expected) << c.name;
}

JapaneseSense sense(std::vector<std::string> words, bool marked = false) {
  return {std::move(words), marked};
}

TEST(RankingTest, ChoosesJapaneseWords) {
  struct Case {
    const char* name;
    std::vector<JapaneseSource> sources;
    P wanted;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"words several English words share come first; a field's sense counts little",
       {{"stream",
         {{P::kNoun, {sense({"流れ"}), sense({"ストリーム"}, true), sense({"流れ", "小川"})}}}},
        {"creek", {{P::kNoun, {sense({"小川", "入り江"})}}}},
        {"brook", {{P::kNoun, {sense({"小川"})}}}}},
       P::kUnknown,
       {"小川", "流れ"}},
      {"kana after a kanji word is its reading",
       {{"horse", {{P::kNoun, {sense({"馬", "ウマ", "うま"})}}}}},
       P::kUnknown,
       {"馬"}},
      {"a name's entry only for a name",
       {{"job", {{P::kProperNoun, {sense({"ヨブ"})}}, {P::kNoun, {sense({"仕事", "職"})}}}}},
       P::kUnknown,
       {"仕事", "職"}},
      {"the entry of the part of speech wanted",
       {{"water",
         {{P::kNoun, {sense({"水"})}}, {P::kVerb, {sense({"水で割る"}), sense({"水をやる"})}}}}},
       P::kNoun,
       {"水"}},
      {"a loanword of its own stays",
       {{"table", {{P::kNoun, {sense({"テーブル"}), sense({"表"}, true)}}}}},
       P::kUnknown,
       {"テーブル"}},
      {"at most three",
       {{"a", {{P::kNoun, {sense({"一"}), sense({"二"}), sense({"三"}), sense({"四"})}}}}},
       P::kUnknown,
       {"一", "二", "三"}},
      {"no entries", {{"feme", {}}}, P::kUnknown, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_japanese(c.sources, c.wanted), c.expected) << c.name;
}

}  // namespace
}  // namespace meaning
