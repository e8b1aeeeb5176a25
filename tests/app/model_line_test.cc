#include "app/model_line.h"

#include <gtest/gtest.h>

#include "table/table_export.h"

namespace app {
namespace {

table::TableRows declined(const std::vector<std::string>& singular,
                          const std::vector<std::string>& plural) {
  table::TableRows rows = {{"pád", "jednotné číslo", "množné číslo"}};
  for (size_t i = 0; i < 7; ++i)
    rows.push_back({std::to_string(i + 1) + ". pád", singular.at(i), plural.at(i)});
  return rows;
}

const table::TableRows kHrad =
    declined({"hrad", "hradu", "hradu", "hrad", "hrade", "hradě", "hradem"},
             {"hrady", "hradů", "hradům", "hrady", "hrady", "hradech", "hrady"});
const table::TableRows kMladaFeminine =
    declined({"mladá", "mladé", "mladé", "mladou", "mladá", "mladé", "mladou"},
             {"mladé", "mladých", "mladým", "mladé", "mladé", "mladých", "mladými"});
const table::TableRows kDelat = {{"", "jednotné číslo", "množné číslo"},
                                 {"1. osoba", "dělám", "děláme"},
                                 {"2. osoba", "děláš", "děláte"},
                                 {"3. osoba", "dělá", "dělají"},
                                 {"rozkazovací způsob", "dělej", "dělejme, dělejte"},
                                 {"příčestí činné", "dělal, dělala, dělalo", "dělali"}};
const table::TableRows kDite =
    declined({"dítě", "dítěte", "dítěti", "dítě", "dítě", "dítěti", "dítětem"},
             {"děti", "dětí", "dětem", "děti", "děti", "dětech", "dětmi"});

table::ModelWord word_of(const table::TableRows& rows, const char* base_form,
                         const char* site_gender) {
  return shown_model_word(table::build_model(rows, "", table::kCardLimits), base_form, site_gender);
}

struct LineCase {
  const char* name;
  const table::TableRows* rows;
  const char* base_form;
  const char* site_gender;
  const char* line;
};

class ModelLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ModelLineTest, NamesTheModelWithTheGenderLinesWords) {
  const LineCase& c = GetParam();
  EXPECT_EQ(model_line(word_of(*c.rows, c.base_form, c.site_gender), c.site_gender), c.line)
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ModelLineTest,
    testing::Values(LineCase{"a noun with its gender", &kHrad, "hrad", "m. neživ.",
                             "型：hrad（男性名詞・不活動体・硬変化）"},
                    LineCase{"the site's gender words as it spaces them", &kHrad, "hrad",
                             " m.  neživ. ", "型：hrad（男性名詞・不活動体・硬変化）"},
                    LineCase{"masculine, animacy not said", &kHrad, "hrad", "m.",
                             "型：hrad（男性名詞・硬変化）"},
                    LineCase{"a gender the site writes otherwise names nothing", &kHrad, "hrad",
                             "m./ž.", ""},
                    LineCase{"an adjective has no gender item", &kMladaFeminine, "mla-dý", "",
                             "型：mladý（硬変化）"},
                    LineCase{"a verb", &kDelat, "dě-lat", "", "型：dělá（á型）"},
                    LineCase{"a verb without its base form", &kDelat, "", "", ""},
                    LineCase{"irregular", &kDite, "dí-tě", "s.", "型：不規則な変化"}));

TEST(ModelTooltip, ListsTheEndingsOfTheTableTheWordFits) {
  EXPECT_EQ(model_tooltip(word_of(kHrad, "hrad", "m. neživ.")),
            "hrad（硬変化）の語尾（１格〜７格）\n"
            "単数：ø／-u, -a／-u／ø／-e, -u／-ě, -u／-em\n"
            "複数：-y／-ů／-ům／-y／-y／-ech, -ích／-y");
  EXPECT_EQ(model_tooltip(word_of(kMladaFeminine, "mla-dý", "")),
            "mladý（硬変化）の語尾（１格〜７格）\n"
            "単数：-á／-é／-é／-ou／-á／-é／-ou\n"
            "複数：-é／-ých／-ým／-é／-é／-ých／-ými");
  EXPECT_EQ(model_tooltip(word_of(kDelat, "dě-lat", "")),
            "dělá（á型）の語尾（1人称〜3人称）\n"
            "単数：-ám／-áš／-á\n"
            "複数：-áme／-áte／-ají\n"
            "不定詞：-at, -át　能動分詞・過去形：-al");
  EXPECT_EQ(model_tooltip(word_of(kDite, "dí-tě", "s.")), "この表は、どの型の語尾にも合いません");
  EXPECT_EQ(model_tooltip({}), "");
}

}  // namespace
}  // namespace app
