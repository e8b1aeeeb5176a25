// The meaning through the real window, with a small dictionary pair written by the
// test: the meaning line under the lemma line after a lookup (and none for a word
// the dictionaries lack), each candidate button's tooltip with the site's note in
// Japanese and the candidate's meaning, and the flashcards' third field.
#include "dictd_writer.h"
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
    const DictdText ces = dictd_text({
        {"brook", "brook <n>\npotok\n"},
        {"creek", "creek <n>\npotok\n"},
        {"go", "go <v>\njet\n"},
        {"jet", "jet <n>\njet\n"},
    });
    const DictdText jpn = dictd_text({
        {"brook", "brook /bɹʊk/ <n>\n小川\na small stream\n"},
        {"creek", "creek /kriːk/ <n>\n小川, 入り江\nsmall stream\n"},
        {"go", "go /ɡəʊ/ <v>\n行く\nto move\n"},
        {"jet", "jet /dʒɛt/ <n>\nジェット機\naircraft\n"},
    });
    write_file(folder_, "freedict-eng-ces.index", ces.index);
    write_file(folder_, "freedict-eng-ces.dict.dz", dictzip(ces.text, 40));
    write_file(folder_, "freedict-eng-jpn.index", jpn.index);
    write_file(folder_, "freedict-eng-jpn.dict.dz", dictzip(jpn.text, 40));
    meaning_folder = folder_.path();
  }

  std::string meaning_line() { return tk->get_var(app::kMeaningVar); }
  bool meaning_line_shown() { return tk->call({"winfo", "manager", W::kMeaningLabel}) == "pack"; }
  std::vector<std::string> container_order() {
    return tk->call_list({"pack", "slaves", W::kContainer});
  }

  // The pointer rests on `widget` until its tooltip shows. A crossing event of the
  // X server's own pointer may cancel the wait once, so the rest is tried again.
  bool hover(const std::string& widget) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      tk->call({"event", "generate", widget, "<Enter>", "-x", 5, "-y", 5});
      if (pump_while_not(
              *tk, [this] { return window->tooltip().showing(); }, std::chrono::milliseconds(2000)))
        return true;
    }
    return false;
  }

  ScratchFolder folder_;
};

TEST_F(MeaningWindowTest, ShowsTheBaseFormsMeaningUnderTheLemmaLine) {
  serve_words({{"potoka", "noun_potok.html"}, {"žena", "noun_zena.html"}});
  look_up("potoka");
  ASSERT_TRUE(dialogs.empty());
  EXPECT_EQ(meaning_line(), "意味（英語経由の参考訳）：小川（brook, creek）");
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
      {0, "動詞\n意味（英語経由の参考訳）：行く（go）"},
      {1, "名詞\n意味（英語経由の参考訳）：ジェット機（jet）"},
      // A note the program does not know is shown as the site wrote it.
      {2, "zastaralé\n意味（英語経由の参考訳）：行く・ジェット機（go, jet）"},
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

TEST_F(MeaningWindowTest, BrokenDictionariesLeaveTheLineEmptyAndTheLookupWorks) {
  write_file(folder_, "freedict-eng-ces.dict.dz", "\x1f\x8b\x08\x04 not a dictzip file");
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
