// The meaning through the real window, with a small meaning table written by the
// test: the meaning line under the lemma line after a lookup (and none for a word
// the dictionaries lack), asked for the part of speech the table shows, each
// candidate button's tooltip with the site's note in Japanese and the candidate's
// meaning, and the flashcards' third field.
#include "meaning_fixture.h"
#include "selection_tools.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using W = app::Widgets;

constexpr const char* kHomonyms = R"(<html><body><div id="dalsiz"><ul>
  <li><a href="?id=1&amp;dotaz=jet">jet<sup>1</sup></a> (sloveso)</li>
  <li><a href="?id=2&amp;dotaz=jet">jet<sup>2</sup></a> (podstatné jméno)</li>
  <li><a href="?id=3&amp;dotaz=jet">jet<sup>3</sup></a> (zastaralé)</li>
</ul></div></body></html>)";

class MeaningWindowTest : public WindowTest {
 protected:
  MeaningWindowTest() {
    MeaningSources sources;
    sources.english_czech = {
        {"brook", "brook <n>\npotok\n"},
        {"creek", "creek <n>\npotok\n"},
        {"go", "go <v>\njet\n"},
        {"jet", "jet <n>\njet\n"},
        // A numeral that ends as an infinitive does.
        {"five", "five <num>\npět\n"},
    };
    sources.japanese_english = {
        {"小川", " [ichi1]  小川 /x/, おがわ /x/\n(noun (common) (futsuumeishi))\nbrook, creek\n"},
        {"行く", " [ichi1]  行く /x/, いく /x/\n(Godan verb - Iku/Yuku special class)\nto go\n"},
        {"ジェット機", " [gai1]  ジェット機 /x/\n(noun (common) (futsuumeishi))\njet, jet plane\n"},
        {"五", " [ichi1]  [news1]  [nf01]  五 /x/, ご /x/\n(numeric)\nfive\n"},
    };
    write_meaning_table(folder_, sources);
    meaning_folder = folder_.path();
  }

  std::string meaning_line() { return tk->get_var(app::kMeaningVar); }
  bool meaning_line_shown() { return tk->call({"winfo", "manager", W::kMeaningLabel}) == "pack"; }
  std::vector<std::string> container_order() {
    return tk->call_list({"pack", "slaves", W::kContainer});
  }

  ScratchFolder folder_;
};

TEST_F(MeaningWindowTest, ShowsTheBaseFormsMeaningUnderTheLemmaLine) {
  serve_words({{"potoka", "noun_potok.html"}, {"žena", "noun_zena.html"}});
  look_up("potoka");
  ASSERT_TRUE(dialogs.empty());
  EXPECT_EQ(meaning_line(), "意味：小川（brook, creek）");
  ASSERT_TRUE(meaning_line_shown());
  const std::vector<std::string> order = container_order();
  const auto at = [&](const char* w) {
    return std::find(order.begin(), order.end(), w) - order.begin();
  };
  EXPECT_LT(at(W::kFormLabel), at(W::kModelLabel));
  EXPECT_LT(at(W::kModelLabel), at(W::kMeaningLabel));
  EXPECT_LT(at(W::kMeaningLabel), at(W::kTableArea));
  EXPECT_LT(at(W::kTableArea), static_cast<std::ptrdiff_t>(order.size()));

  // The flashcards carry it on their back, after the gender and the model; how the
  // form is said stands on its front.
  window->copy_flashcards();
  const ClipboardRead clip = read_system_clipboard(*tk);
  ASSERT_TRUE(clip.ok);
  EXPECT_EQ(
      clip.data.substr(0, clip.data.find('\n')),
      "potok [ˈpotok]\tpotok：単数 １格・主格／４格・対格／男性名詞・不活動体／型：hrad（硬変化）"
      "／小川（brook, creek）");

  // A word the dictionaries lack: no line.
  look_up("žena");
  EXPECT_EQ(meaning_line(), "");
  EXPECT_FALSE(meaning_line_shown());
  window->copy_flashcards();
  const ClipboardRead without = read_system_clipboard(*tk);
  EXPECT_EQ(without.data.substr(0, without.data.find('\n')),
            "žena [ˈʒɛna]\tžena：単数 １格・主格／女性名詞／型：žena（硬変化）");
}

TEST_F(MeaningWindowTest, AsksForThePartOfSpeechTheTableShows) {
  // "pět" ends as an infinitive does and its page names no gender: by its shape alone
  // it would be asked for as a verb, and the numeral's words would not answer. Its
  // table of cases makes it a declined word.
  serve_words({{"pět", "numeral_pet.html"}});
  look_up("pět");
  ASSERT_TRUE(dialogs.empty());
  EXPECT_EQ(meaning_line(), "意味：五（five）");
}

TEST_F(MeaningWindowTest, CandidateTooltipsNameTheNoteAndTheMeaning) {
  serve(kHomonyms);
  look_up("jet");
  ASSERT_TRUE(dialogs.empty());
  EXPECT_FALSE(meaning_line_shown());
  struct Case {
    int button;
    const char* text;
  };
  const Case cases[] = {
      {0, "動詞\n意味：行く（go）"},
      {1, "名詞\n意味：ジェット機（jet）"},
      // A note the program does not know is shown as the site wrote it.
      {2, "zastaralé\n意味：行く（go, jet）"},
  };
  for (const Case& c : cases) {
    const std::string button = std::string(W::kHomonymFrame) + ".row.b" + std::to_string(c.button);
    ASSERT_TRUE(hover(button)) << c.button;
    EXPECT_EQ(window->tooltip().text(), c.text) << c.button;
    EXPECT_EQ(tk->call({button, "cget", "-text"}), "jet" + std::to_string(c.button + 1));
    tk->call({"event", "generate", button, "<Leave>"});
    EXPECT_FALSE(window->tooltip().showing());
  }
}

TEST_F(MeaningWindowTest, ABrokenTableLeavesTheLineEmptyAndTheLookupWorks) {
  write_file(folder_, meaning::kTableFileName, "CZTMEAN\x1a not a meaning table");
  rebuild_window(server->base_url());
  serve_words({{"potoka", "noun_potok.html"}});
  look_up("potoka");
  ASSERT_TRUE(dialogs.empty());
  EXPECT_FALSE(window->grid().cells().empty());
  EXPECT_EQ(meaning_line(), "");
  EXPECT_FALSE(meaning_line_shown());
}

}  // namespace
}  // namespace czt_test
