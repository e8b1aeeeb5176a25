// The Czech mark rules and the bounded search over spellings, with a word list as
// the predicate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "suggest/czech_marks.h"

namespace suggest {
namespace {

using ::testing::ElementsAre;

TEST(StripMarks, EveryCzechMarkInBothCasesAndNothingElse) {
  EXPECT_EQ(strip_marks(U"áčďéěíňóřšťúůýž"), U"acdeeinorstuuyz");
  EXPECT_EQ(strip_marks(U"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"), U"ACDEEINORSTUUYZ");
  // Other languages' marks and other scripts stay.
  EXPECT_EQ(strip_marks(U"äöüßłñ日本"), U"äöüßłñ日本");
}

TEST(MarkedForms, KeepTheCaseOfTheLetter) {
  EXPECT_EQ(marked_forms(U'e'), U"éě");
  EXPECT_EQ(marked_forms(U'U'), U"ÚŮ");
  EXPECT_EQ(marked_forms(U'k'), U"");
  EXPECT_EQ(marked_forms(U'ž'), U"");  // already marked
}

struct SpellingCase {
  const char32_t* word;
  size_t pos;
  char32_t letter;
  bool allowed;
};

class SpellingRules : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(SpellingRules, HoldForCzechWordForms) {
  const SpellingCase& c = GetParam();
  EXPECT_EQ(spelling_allows(c.word, c.pos, c.letter), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpellingRules,
                         ::testing::Values(SpellingCase{U"mesto", 1, U'ě', true},  // m + ě
                                           SpellingCase{U"Nemec", 1, U'Ě', true},  // either case
                                           SpellingCase{U"reka", 1, U'ě',
                                                        false},  // r + ě does not occur
                                           SpellingCase{U"eda", 0, U'ě', false},  // nor ě first
                                           SpellingCase{U"dum", 1, U'ů', true},
                                           SpellingCase{U"ulice", 0, U'ů', false},  // ů never first
                                           SpellingCase{U"ulice", 0, U'ú', true},
                                           SpellingCase{U"kun", 2, U'ň', true},     // ň at the end
                                           SpellingCase{U"tenis", 0, U'ť', false},  // ť before e
                                           SpellingCase{U"nic", 0, U'ň', false},    // ň before i
                                           SpellingCase{U"nízký", 0, U'ň', false},  // before í too
                                           SpellingCase{U"dabel", 0, U'ď', true}));

std::function<bool(const std::u32string&)> word_list(std::set<std::u32string> words,
                                                     size_t* asked = nullptr) {
  return [words = std::move(words), asked](const std::u32string& w) {
    if (asked) ++*asked;
    return words.count(w) > 0;
  };
}

TEST(FindMarkedWords, FewestChangesFirstAndNeverTheTypedWord) {
  auto found = find_marked_words(U"dela", word_list({U"dela", U"dělá", U"déla"}), 1000);
  std::vector<std::u32string> words;
  for (const auto& f : found) words.push_back(f.word);
  EXPECT_THAT(words, ElementsAre(U"déla", U"dělá"));
  // Without statistics each changed letter costs 1.
  EXPECT_EQ(found[0].cost, 1);
  EXPECT_EQ(found[1].cost, 2);
}

TEST(FindMarkedWords, TakesMarksOffAndPutsThemOnAsTyped) {
  // A word typed with a wrong mark: the right one may need a mark removed and
  // another added; the typed case stays.
  auto found = find_marked_words(U"ŽENÁ", word_list({U"ŽENA"}), 1000);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].word, U"ŽENA");
  EXPECT_EQ(found[0].cost, 1);
}

TEST(FindMarkedWords, SpellingsAgainstTheRulesAreNeverAsked) {
  size_t asked = 0;
  // r cannot carry ě after it, so "řeka" and "reká" etc. are asked but "rěka" is not.
  find_marked_words(U"reka", word_list({U"rěka"}, &asked), 1000);
  size_t all = 0;
  find_marked_words(
      U"reka",
      [&](const std::u32string& w) {
        ++all;
        EXPECT_EQ(w.find(U'ě'), std::u32string::npos) << "asked about a spelling the rules exclude";
        return false;
      },
      1000);
  EXPECT_EQ(asked, all);
  // r: 2 forms, e: 2 (ě excluded), k: 1, a: 2 -> 8 spellings, the typed one not asked.
  EXPECT_EQ(all, 7u);
}

TEST(FindMarkedWords, ALongWordStopsAtTheQuestionBudget) {
  const std::u32string typed(300, U'e');  // 2^300 spellings (ě is excluded after e)
  size_t asked = 0;
  auto found = find_marked_words(typed, word_list({}, &asked), 500);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(asked, 500u);
}

TEST(FindMarkedWords, AsksNothingMoreOnceTheTimeIsUp) {
  const std::u32string typed(30, U'e');
  size_t asked = 0;
  const auto found = find_marked_words(typed, word_list({}, &asked), 1000, nullptr, 1e9,
                                       [&] { return asked >= 20; });
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(asked, 20u);

  asked = 0;
  find_marked_words(typed, word_list({}, &asked), 1000, nullptr, 1e9, [] { return true; });
  EXPECT_EQ(asked, 0u);
}

TEST(FindMarkedWords, StopsAtTheMarginOverTheFirstWordFound) {
  size_t asked = 0;
  // Without statistics each changed letter costs 1: with a margin of 0.5 nothing
  // with two changes is asked once "zéna" (one change) was found.
  auto found =
      find_marked_words(U"zena", word_list({U"zéna", U"žena"}, &asked), 1000, nullptr, 0.5);
  ASSERT_EQ(found.size(), 2u);  // both have one change
  for (const auto& f : found) EXPECT_EQ(f.cost, 1);
  EXPECT_EQ(asked, 4u);  // the one-change spellings: ž, é, ň, á (ě cannot follow z)
}

TEST(MarkStatistics, LearntFormsAreCheaperInTheirContext) {
  MarkStatistics stats;
  // 30 words with "ně" at the end, 30 with "ne" inside.
  for (int i = 0; i < 30; ++i) {
    stats.count(U"žně");
    stats.count(U"neon");
  }
  EXPECT_LT(stats.cost(U"zne", 2, U'ě'), stats.cost(U"zne", 2, U'e'));
  EXPECT_LT(stats.cost(U"neon", 1, U'e'), stats.cost(U"neon", 1, U'ě'));
  // Case does not matter to the statistics.
  EXPECT_DOUBLE_EQ(stats.cost(U"ZNE", 2, U'Ě'), stats.cost(U"zne", 2, U'ě'));
}

TEST(MarkStatistics, WithoutCountsEveryMarkCostsOne) {
  MarkStatistics empty;
  EXPECT_EQ(empty.cost(U"zena", 0, U'ž'), 1);
  EXPECT_EQ(empty.cost(U"zena", 0, U'z'), 0);
  EXPECT_EQ(empty.cost(U"kolo", 0, U'k'), 0);
}

}  // namespace
}  // namespace suggest
