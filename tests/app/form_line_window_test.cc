// The line under the lemma line, through the real window: a word typed and Return
// pressed, the fixture page's table drawn, and the line naming where the word stands
// and the noun's gender; a candidate's table follows the same rule; no highlighted
// form and no gender, no line.
#include "window_fixture.h"

namespace czt_test {
namespace {

using W = app::Widgets;

class FormLineWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    serve_words({{"potoka", "noun_potok.html"},
                 {"potok", "noun_potok.html"},
                 {"potoky", "noun_potok.html"},
                 {"potoce", "noun_potok.html"},
                 {"Potoků", "noun_potok.html"},
                 {"žena", "noun_zena.html"},
                 {"ženy", "noun_zena.html"},
                 {"patří", "verb_patrit.html"},
                 {"patřte", "verb_patrit.html"},
                 {"patřit", "verb_patrit.html"},
                 {"nesl", "verb_nest.html"},
                 {"mladým", "adjective_mlady.html"},
                 {"mladého", "adjective_mlady.html"},
                 {"mladší", "adjective_mlady.html"},
                 {"horský", "noun_potok.html"},
                 {"podobat se", "verb_podobat_se.html"},
                 {"podobá", "verb_podobat_se.html"}});
  }

  std::string form_line() { return tk->get_var(app::kFormVar); }
  bool form_line_shown() { return tk->call({"winfo", "manager", W::kFormLabel}) == "pack"; }
};

struct FormCase {
  const char* name;
  const char* word;
  const char* line;  // "" for none
};

class FormLineAfterLookup : public FormLineWindowTest,
                            public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormLineAfterLookup, NamesWhereTheTypedWordStands) {
  look_up(GetParam().word);
  ASSERT_TRUE(dialogs.empty());
  ASSERT_FALSE(window->grid().cells().empty());
  EXPECT_EQ(form_line(), GetParam().line);
  EXPECT_EQ(form_line_shown(), *GetParam().line != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Words, FormLineAfterLookup,
    ::testing::Values(
        FormCase{"noun_one_case", "potoka", "potoka：単数 ２格・生格　男性名詞・不活動体"},
        FormCase{"noun_two_cases", "potok",
                 "potok：単数 １格・主格／４格・対格　男性名詞・不活動体"},
        FormCase{"noun_four_cases", "potoky",
                 "potoky：複数 １格・主格／４格・対格／５格・呼格／７格・造格　男性名詞・不活動体"},
        FormCase{"noun_second_form_of_a_cell", "potoce",
                 "potoce：単数 ６格・前置格　男性名詞・不活動体"},
        FormCase{"noun_capitalised", "Potoků", "Potoků：複数 ２格・生格　男性名詞・不活動体"},
        FormCase{"noun_both_numbers", "ženy",
                 "ženy：単数 ２格・生格、複数 １格・主格／４格・対格／５格・呼格　女性名詞"},
        FormCase{"verb_person_both_numbers", "patří", "patří：3人称 単数／複数"},
        FormCase{"verb_imperative", "patřte", "patřte：命令形 複数"},
        // "nesl" also stands in the eleventh row, past the grid: only what is shown counts.
        FormCase{"verb_row_past_the_grid_not_named", "nesl", "nesl：能動分詞・過去形 単数"},
        FormCase{"adjective_two_numbers", "mladým", "mladým：単数 ７格・造格、複数 ３格・与格"},
        FormCase{"adjective_two_cases", "mladého", "mladého：単数 ２格・生格／４格・対格"},
        FormCase{"noun_not_in_the_table_then_the_gender", "horský",
                 "horský：この表にはありません　男性名詞・不活動体"},
        FormCase{"verb_base_form_not_in_the_table", "patřit", ""},
        // The page's base form stops before "se": the particle still belongs to it.
        FormCase{"reflexive_verb_base_form", "podobat se", ""},
        FormCase{"reflexive_verb_form", "podobá", "podobá：3人称 単数"},
        FormCase{"adjective_not_in_the_table", "mladší", "mladší：この表にはありません"}),
    CaseName());

TEST_F(FormLineWindowTest, StandsUnderTheLemmaLineAndGoesWithTheTable) {
  look_up("potoka");
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kContainer}),
              ::testing::ElementsAre(W::kLemmaLabel, W::kFormLabel, W::kModelLabel,
                                     W::kPronunciationFrame, W::kTableArea));
  EXPECT_EQ(lemma(), "原形（分綴）：po-tok");  // the lemma line is unchanged, the gender not in it
  EXPECT_EQ(tk->call({W::kFormLabel, "cget", "-font"}), view::kCellFont);  // zooms with the table

  look_up("patřit");  // a table, but the word is in none of its forms
  EXPECT_EQ(form_line(), "");
  EXPECT_FALSE(form_line_shown());

  look_up("potoka");
  ASSERT_TRUE(form_line_shown());
  look_up("pes");  // nothing found: the dialog, then the line goes with the table
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(form_line(), "");
  EXPECT_FALSE(form_line_shown());
}

TEST_F(FormLineWindowTest, ACandidatesTableFollowsTheSameRule) {
  server->set_default([](const ReceivedRequest& req) {
    if (req.query == "slovo=jet") return html_page(read_fixture("homonyms_jet.html"));
    if (req.query == "id=101&dotaz=jet&ascii=0")
      return html_page(read_fixture("entry_jet_ride.html"));
    return html_page(read_fixture("noun_potok.html"));
  });
  look_up("potok");
  ASSERT_TRUE(form_line_shown());

  look_up("jet");  // candidates offered: the line goes with the table
  EXPECT_EQ(form_line(), "");
  EXPECT_FALSE(form_line_shown());
  ASSERT_FALSE(candidate_buttons().empty());

  click(candidate_buttons()[0]);
  ASSERT_TRUE(dialogs.empty());
  // The typed word in the entry's table, under a header without a gloss.
  EXPECT_EQ(form_line(), "jet：budoucí čas 単数");
  EXPECT_TRUE(form_line_shown());
}

struct GenderCase {
  const char* name;
  const char* item;  // the page's gender item
  const char* line;
};

class GenderOnTheLine : public FormLineWindowTest,
                        public ::testing::WithParamInterface<GenderCase> {};

TEST_P(GenderOnTheLine, InJapaneseAfterTheForm) {
  std::string html = read_fixture("noun_potok.html");
  const std::string item = "rod: m. neživ.";
  ASSERT_NE(html.find(item), std::string::npos);
  html.replace(html.find(item), item.size(), GetParam().item);
  serve(html);
  look_up("potoka");
  EXPECT_EQ(form_line(), GetParam().line);
  EXPECT_EQ(lemma(), "原形（分綴）：po-tok");
}

INSTANTIATE_TEST_SUITE_P(
    Items, GenderOnTheLine,
    ::testing::Values(
        GenderCase{"animate", "rod: m. živ.", "potoka：単数 ２格・生格　男性名詞・活動体"},
        GenderCase{"inanimate", "rod: m. neživ.", "potoka：単数 ２格・生格　男性名詞・不活動体"},
        GenderCase{"feminine", "rod: ž.", "potoka：単数 ２格・生格　女性名詞"},
        GenderCase{"neuter", "rod: <span>s.</span>", "potoka：単数 ２格・生格　中性名詞"},
        GenderCase{"plural_only", "rod: ž., pomn.",
                   "potoka：単数 ２格・生格　女性名詞・複数形のみ"},
        GenderCase{"unknown_as_written", "rod: m./ž.", "potoka：単数 ２格・生格　m./ž."},
        GenderCase{"no_item", "", "potoka：単数 ２格・生格"}),
    CaseName());

}  // namespace
}  // namespace czt_test
