#include "table/card_fields.h"

#include "table/table_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace table {
namespace {

using ::testing::ElementsAre;

const TableRows kZena = {
    {"pád", "jednotné číslo", "množné číslo"},
    {"1. pád", "žena", "ženy"},
    {"4. pád", "ženu", "ženy"},
};

std::vector<std::string> keys(const std::vector<Card>& cards) {
  std::vector<std::string> out;
  for (const Card& c : cards) out.push_back(c[kKeyField]);
  return out;
}

// The names are what the notes already in learners' Anki collections hold: a field
// renamed here would leave every such type "changed".
TEST(CardFields, TheNoteTypesFieldsByName) {
  std::vector<std::string> names;
  for (const CardField& f : card_fields()) names.emplace_back(f.name);
  EXPECT_THAT(names,
              ElementsAre("キー", "語形", "原形", "場所", "性", "型", "意味", "発音", "音声"));
  EXPECT_EQ(card_fields_version(), 1);
}

// The key names the form and its entry: the base form without hyphenation marks
// (the typed word when the page named none) and the site's entry id when there is one.
struct KeyCase {
  const char* name;
  CardWords words;
  std::vector<std::string> keys;
};

class CardKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CardKeys, NameTheFormAndItsEntry) {
  EXPECT_EQ(keys(cards(build_model(kZena, "", kCardLimits), GetParam().words)), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CardKeys,
    ::testing::Values(KeyCase{"base_form",
                              {.base_form = "že-na", .word = "ženu"},
                              {"žena｜žena", "ženy｜žena", "ženu｜žena"}},
                      KeyCase{"entry_id",
                              {.base_form = "že-na", .entry_id = "zena_2", .word = "ženu"},
                              {"žena｜žena·zena_2", "ženy｜žena·zena_2", "ženu｜žena·zena_2"}},
                      KeyCase{"no_base_form",
                              {.meaning = "女", .word = "ženu"},
                              {"žena｜ženu", "ženy｜ženu", "ženu｜ženu"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each face reads as its fields joined: the form and how it is said; the base form
// with the places, then the gender, the model and the meaning. A card says its
// sound by file only where one is given.
TEST(CardFields, FacesJoinTheirFields) {
  const CardWords words{
      .base_form = "že-na",
      .gender = "女性名詞",
      .model = "型：žena",
      .meaning = "女",
      .word = "ženu",
      .pronunciation_of = [](std::string_view f) { return "[" + std::string(f) + "]"; },
      .sound_file_of = [](std::string_view f) { return std::string(f) + ".wav"; }};
  const std::vector<Card> c = cards(build_model(kZena, "", kCardLimits), words);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[2]["語形"], "ženu");
  EXPECT_EQ(c[2]["場所"], "単数 ４格・対格");
  EXPECT_EQ(c[2]["音声"], "[sound:ženu.wav]");
  EXPECT_EQ(c[2]["no such field"], "");
  EXPECT_EQ(face_text(c[2], CardFace::kForm), "ženu [ženu][sound:ženu.wav]");
  EXPECT_EQ(face_text(c[2], CardFace::kRest), "žena：単数 ４格・対格／女性名詞／型：žena／女");
  EXPECT_EQ(face_text(c[1], CardFace::kRest),
            "žena：複数 １格・主格／４格・対格／女性名詞／型：žena／女");
  EXPECT_EQ(face_text(c[2], CardFace::kNone), "ženu｜žena");
}

// A face without a base form starts with what there is; a form with nothing to say of
// it beside its own face makes no card.
TEST(CardFields, AFormWithNothingToSayMakesNoCard) {
  const TableRows bare = {{"", "", ""}, {"", "nes", ""}};
  EXPECT_TRUE(cards(build_model(bare, "", kCardLimits), {.word = "nes"}).empty());
  const std::vector<Card> c =
      cards(build_model(bare, "", kCardLimits), {.gender = "x", .word = "nes"});
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(face_text(c[0], CardFace::kRest), "x");
}

}  // namespace
}  // namespace table
