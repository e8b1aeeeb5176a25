#include "app/meaning_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(MeaningLineTest, LabelsTheWordListsJapaneseAsAReferenceTranslationThroughEnglish) {
  struct Case {
    meaning::Meaning meaning;
    const char* line;
    const char* field;
  };
  const Case cases[] = {
      {{{"brook", "creek", "stream"}, {"小川", "流れ"}},
       "意味：小川・流れ（brook, creek, stream）",
       "小川・流れ（brook, creek, stream）"},
      {{{"Prague"}, {"プラハ"}, true},
       "意味（英語経由の参考訳）：プラハ（Prague）",
       "プラハ（Prague）"},
      {{{"brook"}, {}}, "意味（英語）：brook", "brook"},
      {{{}, {}}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(meaning_line(c.meaning), c.line);
    EXPECT_EQ(meaning_field(c.meaning), c.field);
  }
}

TEST(MeaningLineTest, CandidateTooltipHasTheNoteThenTheMeaning) {
  const meaning::Meaning go{{"go"}, {"行く"}};
  EXPECT_EQ(candidate_tooltip("sloveso", go), "動詞\n意味：行く（go）");
  EXPECT_EQ(candidate_tooltip("(zastaralé)", {}), "zastaralé");
  EXPECT_EQ(candidate_tooltip("", go), "意味：行く（go）");
  EXPECT_EQ(candidate_tooltip("", {}), "");
}

TEST(MeaningLineTest, CandidateWordDropsTheHomonymNumber) {
  EXPECT_EQ(candidate_word("jet2"), "jet");
  EXPECT_EQ(candidate_word("jet12"), "jet");
  EXPECT_EQ(candidate_word("jetplán"), "jetplán");
  EXPECT_EQ(candidate_word("2"), "");
}

TEST(MeaningLineTest, PartOfSpeechIsTheTablesAndTheShapeOnlyWhereTheTableTellsNothing) {
  using meaning::PartOfSpeech;
  using table::WordClass;
  struct Case {
    WordClass word_class;
    const char* base_form;
    bool has_gender;
    PartOfSpeech wanted;
  };
  const Case cases[] = {
      // The table wins over the base form's shape, which would say otherwise.
      {WordClass::kVerb, "podobat se", false, PartOfSpeech::kVerb},
      {WordClass::kVerb, "mladý", false, PartOfSpeech::kVerb},
      {WordClass::kNoun, "hajný", true, PartOfSpeech::kNoun},
      {WordClass::kAdjective, "otcův", false, PartOfSpeech::kAdjective},
      {WordClass::kAdjective, "jarní", true, PartOfSpeech::kAdjective},
      {WordClass::kOtherDeclined, "já", false, PartOfSpeech::kDeclined},
      {WordClass::kOtherDeclined, "který", false, PartOfSpeech::kDeclined},
      {WordClass::kOtherDeclined, "pět", false, PartOfSpeech::kDeclined},
      // No case or person heads a row: the shape decides, as before the table knew.
      {WordClass::kUnknown, "nést", false, PartOfSpeech::kVerb},
      {WordClass::kUnknown, "mladý", false, PartOfSpeech::kAdjective},
      {WordClass::kUnknown, "potok", true, PartOfSpeech::kNoun},
      {WordClass::kUnknown, "potok", false, PartOfSpeech::kUnknown},
      {WordClass::kUnknown, "podobat se", false, PartOfSpeech::kUnknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(part_of_speech_for(c.word_class, c.base_form, c.has_gender), c.wanted)
        << c.base_form << " " << static_cast<int>(c.word_class);
}

}  // namespace
}  // namespace app
