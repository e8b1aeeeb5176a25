#include "meaning/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meaning {
namespace {

using P = PartOfSpeech;

struct Japanese {
  const char* text;
  double strength;
  PartsOfSpeech parts = kNounBit;
  bool from_word_list = false;
};

// One English headword for the Czech word.
struct Headword {
  const char* text;
  int count = 10;  // WordNet's count, for every part of speech
  std::vector<Japanese> japanese = {};
  int position = 0;
  int translations = 2;
  PartsOfSpeech parts = 0;
  bool labelled = false;
  int shared = 0;  // its other translations that the other headwords give too
};

std::vector<EnglishView> choices(const std::vector<Headword>& words) {
  std::vector<EnglishView> out;
  for (const Headword& h : words) {
    EnglishView v;
    v.text = h.text;
    v.position = h.position;
    v.translations = h.translations;
    v.parts = h.parts;
    v.labelled = h.labelled;
    v.shared_translations = h.shared;
    for (double& n : v.counts) n = h.count;
    for (const Japanese& j : h.japanese) {
      v.japanese.push_back({j.text, j.strength, j.parts, j.from_word_list, false});
      v.glosses += 1;
    }
    out.push_back(std::move(v));
  }
  return out;
}

TEST(RankingTest, ChoosesEnglishWords) {
  struct Case {
    const char* name;
    const char* czech;
    std::vector<Headword> words;
    P wanted;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a phrase and a rare word beside common words",
       "žena",
       {{"a bit of fluff", 0}, {"feme", 0}, {"woman", 90}, {"wife", 40}},
       P::kNoun,
       {"woman", "wife"}},
      {"names and abbreviations for a word without capitals",
       "práce",
       {{"Job", 40}, {"WORK", 40}, {"job", 40}},
       P::kUnknown,
       {"job"}},
      {"a phrase when no single word exists",
       "vodní tok",
       {{"water course", 0}},
       P::kUnknown,
       {"water course"}},
      {"a labelled translation after a plain one",
       "žrát",
       {{"gobble", 10, {}, 0, 2, 0, true}, {"devour", 10}},
       P::kUnknown,
       {"devour"}},
      {"the part of speech asked for",
       "jet",
       {{"jet", 30, {}, 0, 2, kNounBit}, {"go", 30, {}, 0, 2, kVerbBit}},
       P::kVerb,
       {"go"}},
      {"the part of speech asked for but named by none",
       "jet",
       {{"jet", 30, {}, 0, 2, kNounBit}},
       P::kVerb,
       {"jet"}},
      // "bright" has many translations the other headwords do not give: a side sense.
      {"the headword whose other translations the others share",
       "šťastný",
       {{"bright", 40, {}, 0, 8, 0, false, 0},
        {"happy", 40, {}, 0, 4, 0, false, 3},
        {"cheerful", 20, {}, 0, 3, 0, false, 2},
        {"glad", 20, {}, 0, 3, 0, false, 2}},
       P::kAdjective,
       {"happy", "cheerful", "glad"}},
      {"at most three",
       "velký",
       {{"big", 50}, {"large", 50}, {"great", 50}, {"grand", 50}},
       P::kUnknown,
       {"big", "large", "great"}},
      {"nothing", "xyz", {}, P::kUnknown, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rank_meaning(c.czech, choices(c.words), c.wanted).english, c.expected) << c.name;
}

TEST(RankingTest, ChoosesJapaneseWords) {
  struct Case {
    const char* name;
    std::vector<Headword> words;
    P wanted;
    std::vector<std::string> expected;
    bool from_word_list;
  };
  const Case cases[] = {
      {"the strongest first, a weak one left out",
       {{"brook", 10, {{"小川", 1.5}, {"流れ", 1.0}, {"せせらぎ", 0.3}}}},
       P::kNoun,
       {"小川", "流れ"},
       false},
      {"a word two headwords give before a stronger one of one",
       {{"spring", 20, {{"ばね", 1.6}, {"春", 1.5}}}, {"springtime", 20, {{"春", 1.4}}}},
       P::kNoun,
       {"春", "ばね"},
       false},
      {"only the part of speech asked for",
       {{"cold", 40, {{"風邪", 2.0, kNounBit}, {"寒い", 1.5, kAdjectiveBit}}}},
       P::kAdjective,
       {"寒い"},
       false},
      {"a verb's noun after the verb",
       {{"travel", 40, {{"旅行", 1.5, kNounBit | kVerbBit}, {"旅する", 1.2, kVerbBit}}}},
       P::kVerb,
       {"旅する", "旅行"},
       false},
      {"an adjective of a noun: the noun with の",
       {{"winter", 40, {{"冬", 1.5, kNounBit}}}},
       P::kAdjective,
       {"冬の"},
       false},
      {"a word starting a longer one takes its place",
       {{"head", 40, {{"頭部", 1.5}, {"頭", 1.3}}}},
       P::kNoun,
       {"頭", "頭部"},
       false},
      {"the word list only where JMdict has nothing",
       {{"Prague", 10, {{"プラハ", 1.0, 0, true}}}},
       P::kUnknown,
       {"プラハ"},
       true},
      {"nothing rather than a weak word",
       {{"sick", 10, {{"シック", 0.3}}}},
       P::kUnknown,
       {},
       false},
      {"at most three",
       {{"a", 10, {{"一", 1.0}, {"二", 1.0}, {"三", 1.0}, {"四", 1.0}}}},
       P::kUnknown,
       {"一", "二", "三"},
       false},
  };
  for (const Case& c : cases) {
    const Ranked r = rank_meaning("Xy", choices(c.words), c.wanted);
    EXPECT_EQ(r.japanese, c.expected) << c.name;
    EXPECT_EQ(r.japanese_from_word_list, c.from_word_list) << c.name;
  }
}

}  // namespace
}  // namespace meaning
