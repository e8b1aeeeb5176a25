#include "table/word_class.h"

#include <gtest/gtest.h>

#include "table/table_export.h"

namespace table {
namespace {

TableRows case_table(const std::string& nominative, const std::string& genitive) {
  return {{"pád", "jednotné číslo", "množné číslo"},
          {"1. pád", nominative, "x"},
          {"2. pád", genitive, "y"},
          {"3. pád", "z", "w"}};
}

const TableRows kVerb = {{"", "jednotné číslo", "množné číslo"},
                         {"1. osoba", "nesu", "neseme"},
                         {"2. osoba", "neseš", "nesete"},
                         {"3. osoba", "nese", "nesou"}};

struct ClassCase {
  const char* name;
  TableRows rows;
  bool has_gender;
  WordClass want;
};

class WordClassTest : public testing::TestWithParam<ClassCase> {};

TEST_P(WordClassTest, ReadsTheKindOfWordFromTheTable) {
  const ClassCase& c = GetParam();
  EXPECT_EQ(word_class(build_model(c.rows, "", kCardLimits), c.has_gender), c.want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WordClassTest,
    testing::Values(
        ClassCase{"a verb whatever the gender", kVerb, true, WordClass::kVerb},
        ClassCase{"a noun by its gender", case_table("žena", "ženy"), true, WordClass::kNoun},
        ClassCase{"a noun declined like an adjective is still a noun",
                  case_table("hajný", "hajného"), true, WordClass::kNoun},
        ClassCase{"hard adjective", case_table("mladý", "mladého"), false, WordClass::kAdjective},
        ClassCase{"soft adjective", case_table("jarní", "jarního"), false, WordClass::kAdjective},
        ClassCase{"possessive", case_table("otcův", "otcova"), false, WordClass::kAdjective},
        ClassCase{"possessive, feminine owner", case_table("matčin", "matčina"), false,
                  WordClass::kAdjective},
        ClassCase{"a doublet in the cell", case_table("mladý, mladej", "mladého"), false,
                  WordClass::kAdjective},
        ClassCase{"a pronoun", case_table("já", "mě, mne"), false, WordClass::kOtherDeclined},
        ClassCase{"a noun without its gender", case_table("stavení", "stavení"), false,
                  WordClass::kOtherDeclined},
        ClassCase{"no genitive to tell",
                  {{"pád", "jednotné číslo"}, {"1. pád", "mladý"}},
                  false,
                  WordClass::kOtherDeclined},
        ClassCase{"an ending alone is no adjective", case_table("ý", "ého"), false,
                  WordClass::kOtherDeclined},
        ClassCase{
            "no grammar terms", {{"a", "b", "c"}, {"d", "e", "f"}}, true, WordClass::kUnknown},
        ClassCase{"no rows", {}, false, WordClass::kUnknown}));

TEST(CellAt, FindsTheCellByItsHeadersWhereverTheyStand) {
  const Model model = build_model({{"", "množné číslo", "jednotné číslo"},
                                   {"2. pád", "žen", "ženy"},
                                   {"1. pád", "ženy", "žena"}},
                                  "", kCardLimits);
  const Cell* cell = cell_at(model, "1. pád", "jednotné číslo");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text, "žena");
  EXPECT_EQ(cell_at(model, "7. pád", "jednotné číslo"), nullptr);
  EXPECT_EQ(cell_at(model, "1. pád", "1. osoba"), nullptr);
  EXPECT_EQ(cell_at({}, "1. pád", "jednotné číslo"), nullptr);
}

}  // namespace
}  // namespace table
