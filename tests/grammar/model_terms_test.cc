#include "grammar/model_terms.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace grammar {
namespace {

bool ends_in_one_of(std::string_view word, const Slot& slot) {
  for (const Ending& e : slot.all())
    if (word.size() > e.text.size() && word.ends_with(e.text)) return true;
  return false;
}

// The model word is a form of its own model: a typo in an ending, or endings put in
// the wrong model, shows here first.
TEST(ModelTerms, EachModelWordIsAFormOfItsOwnModel) {
  for (const WordModel& m : kWordModels) {
    if (m.kind == WordKind::kVerb) {
      ASSERT_NE(m.conjugation, nullptr) << m.word;
      EXPECT_TRUE(m.declensions.empty()) << m.word;
      EXPECT_TRUE(ends_in_one_of(m.word, m.conjugation->singular[2])) << m.word;  // 3. osoba
    } else {
      ASSERT_FALSE(m.declensions.empty()) << m.word;
      EXPECT_EQ(m.conjugation, nullptr) << m.word;
      EXPECT_TRUE(ends_in_one_of(m.word, m.declensions[0].singular[0])) << m.word;  // 1. pád
    }
  }
}

TEST(ModelTerms, OnlyNounModelsHaveAGenderAndItIsNeverTheUnsaidOne) {
  for (const WordModel& m : kWordModels) {
    EXPECT_EQ(m.gender.has_value(), m.kind == WordKind::kNoun) << m.word;
    EXPECT_NE(m.gender, Gender::kMasculine) << m.word;
    EXPECT_FALSE(m.type.empty()) << m.word;
  }
}

TEST(ModelTerms, EveryWordOnce) {
  std::set<std::string_view> words;
  for (const WordModel& m : kWordModels) EXPECT_TRUE(words.insert(m.word).second) << m.word;
  EXPECT_EQ(&word_model("hrad"), &kWordModels[1]);
}

}  // namespace
}  // namespace grammar
