// The model line through the real window: a word looked up, the fixture page's table
// drawn, and under the which-form line the model the word follows, with the noun's
// gender as the which-form line names it; its tooltip lists the model's endings; a
// table that names no model shows no line; the flashcards carry the model after
// the gender.
#include "selection_tools.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using W = app::Widgets;

class ModelLineWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    serve_words({{"potoka", "noun_potok.html"},
                 {"ženy", "noun_zena.html"},
                 {"dětem", "noun_dite.html"},
                 {"mladého", "adjective_mlady.html"},
                 {"nesu", "verb_nest.html"},
                 {"patří", "verb_patrit.html"},
                 {"dělají", "verb_delat.html"},
                 {"patřit", "verb_patrit.html"},
                 {"les", "table_and_links.html"},
                 {"hostile", "hostile_cells.html"}});
  }

  std::string model_line() { return tk->get_var(app::kModelVar); }
  bool model_line_shown() { return tk->call({"winfo", "manager", W::kModelLabel}) == "pack"; }
  std::vector<std::string> container_order() {
    return tk->call_list({"pack", "slaves", W::kContainer});
  }
};

struct ModelCase {
  const char* name;
  const char* word;
  const char* line;  // "" for none
};

class ModelLineAfterLookup : public ModelLineWindowTest,
                             public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelLineAfterLookup, NamesTheModelUnderTheWhichFormLine) {
  look_up(GetParam().word);
  ASSERT_TRUE(dialogs.empty());
  ASSERT_FALSE(window->grid().cells().empty());
  EXPECT_EQ(model_line(), GetParam().line);
  EXPECT_EQ(model_line_shown(), *GetParam().line != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Words, ModelLineAfterLookup,
    ::testing::Values(ModelCase{"noun_with_its_gender", "potoka",
                                "型：hrad（男性名詞・不活動体・硬変化）"},
                      ModelCase{"feminine_noun", "ženy", "型：žena（女性名詞・硬変化）"},
                      ModelCase{"irregular_noun", "dětem", "型：不規則な変化"},
                      ModelCase{"adjective", "mladého", "型：mladý（硬変化）"},
                      ModelCase{"e_verb", "nesu", "型：nese（e型）"},
                      ModelCase{"i_verb", "patří", "型：prosí（í型）"},
                      ModelCase{"a_verb", "dělají", "型：dělá（á型）"},
                      // The base form is no form of its table: the model is named all the same.
                      ModelCase{"verb_by_its_base_form", "patřit", "型：prosí（í型）"},
                      ModelCase{"table_lacking_rows", "les", ""},
                      ModelCase{"hostile_page", "hostile", ""}),
    CaseName());

TEST_F(ModelLineWindowTest, StandsUnderTheWhichFormLineAndGoesWithTheTable) {
  look_up("potoka");
  ASSERT_TRUE(model_line_shown());
  // Under it, the pronunciation line.
  EXPECT_THAT(container_order(),
              ::testing::ElementsAre(W::kLemmaLabel, W::kFormLabel, W::kModelLabel,
                                     W::kPronunciationFrame, W::kTableArea));
  EXPECT_EQ(tk->call({W::kModelLabel, "cget", "-font"}), view::kCellFont);  // zooms with the table

  // No which-form line (the base form of a verb): the model line right under the lemma line.
  look_up("patřit");
  EXPECT_THAT(container_order(), ::testing::ElementsAre(W::kLemmaLabel, W::kModelLabel,
                                                        W::kPronunciationFrame, W::kTableArea));

  look_up("les");  // a table that names no model
  EXPECT_FALSE(model_line_shown());
  EXPECT_THAT(container_order(), ::testing::ElementsAre(W::kLemmaLabel, W::kFormLabel,
                                                        W::kPronunciationFrame, W::kTableArea));

  look_up("potoka");
  ASSERT_TRUE(model_line_shown());
  look_up("pes");  // nothing found: the dialog, then the line goes with the table
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(model_line(), "");
  EXPECT_FALSE(model_line_shown());
}

TEST_F(ModelLineWindowTest, ItsTooltipListsTheModelsEndings) {
  look_up("potoka");
  ASSERT_TRUE(hover(W::kModelLabel));
  EXPECT_EQ(window->tooltip().text(),
            "hrad（硬変化）の語尾（１格〜７格）\n"
            "単数：ø／-u, -a／-u／ø／-e, -u／-ě, -u／-em\n"
            "複数：-y／-ů／-ům／-y／-y／-ech, -ích／-y");
  tk->call({"event", "generate", W::kModelLabel, "<Leave>"});
  EXPECT_FALSE(window->tooltip().showing());

  look_up("nesu");  // the next word's model, not the last one's
  ASSERT_TRUE(hover(W::kModelLabel));
  EXPECT_EQ(window->tooltip().text(),
            "nese（e型）の語尾（1人称〜3人称）\n"
            "単数：-u／-eš／-e\n"
            "複数：-eme／-ete／-ou\n"
            "不定詞：-st, -zt　能動分詞・過去形：-l");
  tk->call({"event", "generate", W::kModelLabel, "<Leave>"});
}

TEST_F(ModelLineWindowTest, TheFlashcardsCarryTheModelAfterTheGender) {
  look_up("potoka");
  window->copy_flashcards();
  const ClipboardRead clip = read_system_clipboard(*tk);
  ASSERT_TRUE(clip.ok);
  EXPECT_EQ(
      clip.data.substr(0, clip.data.find('\n')),
      "potok [ˈpotok]\tpotok：単数 １格・主格／４格・対格／男性名詞・不活動体／型：hrad（硬変化）");

  look_up("les");  // no model named: none on the cards
  window->copy_flashcards();
  const ClipboardRead without = read_system_clipboard(*tk);
  EXPECT_EQ(without.data.substr(0, without.data.find('\n')),
            "les [ˈlɛs]\tles：単数 １格・主格／男性名詞・不活動体");
}

}  // namespace
}  // namespace czt_test
