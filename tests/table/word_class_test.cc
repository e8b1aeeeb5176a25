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

// The cells that tell a feminine or neuter adjective's table from a noun's as well.
TableRows long_case_table(const std::string& nominative, const std::string& genitive,
                          const std::string& instrumental, const std::string& genitive_plural) {
  return {{"pád", "jednotné číslo", "množné číslo"},
          {"1. pád", nominative, "x"},
          {"2. pád", genitive, genitive_plural},
          {"7. pád", instrumental, "w"}};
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
        ClassCase{"hard adjective, the feminine table",
                  long_case_table("mladá", "mladé", "mladou", "mladých"), false,
                  WordClass::kAdjective},
        ClassCase{"hard adjective, the neuter table",
                  long_case_table("mladé", "mladého", "mladým", "mladých"), false,
                  WordClass::kAdjective},
        ClassCase{"soft adjective, the feminine table",
                  long_case_table("jarní", "jarní", "jarní", "jarních"), false,
                  WordClass::kAdjective},
        ClassCase{"possessive, the feminine table",
                  long_case_table("otcova", "otcovy", "otcovou", "otcových"), false,
                  WordClass::kAdjective},
        ClassCase{"possessive, the neuter table",
                  long_case_table("matčino", "matčina", "matčiným", "matčiných"), false,
                  WordClass::kAdjective},
        ClassCase{"a feminine noun that ends as a possessive does",
                  long_case_table("sova", "sovy", "sovou", "sov"), false,
                  WordClass::kOtherDeclined},
        ClassCase{"a neuter noun that ends as a possessive does",
                  long_case_table("slovo", "slova", "slovem", "slov"), false,
                  WordClass::kOtherDeclined},
        ClassCase{"a soft neuter noun, one form in three cases but the instrumental",
                  long_case_table("stavení", "stavení", "stavením", "stavení"), false,
                  WordClass::kOtherDeclined},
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
