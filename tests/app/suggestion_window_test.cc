// The "もしかして：" block through the real window: a word typed without marks finds
// nothing, the dialog says so, then the words meant stand as buttons below the
// table area; a press looks its word up as typing it and Return would.
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

class SuggestionWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    server->set_default([](const ReceivedRequest& req) {
      if (req.query == "slovo=%C5%BEena") return html_page(read_fixture("noun_zena.html"));
      if (req.query == "slovo=jet") return html_page(read_fixture("homonyms_jet.html"));
      if (req.query == "slovo=chyba") return respond(500, "Internal Server Error");
      return html_page(read_fixture("no_table.html"));
    });
  }

  std::vector<std::string> buttons() { return block_buttons(app::Widgets::kSuggestionFrame); }
  std::vector<std::string> button_texts() { return block_labels(app::Widgets::kSuggestionFrame); }
  // The block is gone: unpacked and empty.
  void expect_no_block() {
    EXPECT_FALSE(suggestions_shown());
    EXPECT_TRUE(tk->call_list({"winfo", "children", app::Widgets::kSuggestionFrame}).empty());
  }
};

TEST_F(SuggestionWindowTest, NothingFoundThenTheWordsMeantBelowTheTableArea) {
  look_up("zena");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  EXPECT_EQ(dialogs[0].message, "変化表が見つかりませんでした。");
  EXPECT_FALSE(dialogs[0].suggestions_when_shown) << "the block must come after the dialog's OK";

  ASSERT_TRUE(suggestions_shown());
  const std::string frame = app::Widgets::kSuggestionFrame;
  EXPECT_EQ(tk->call({frame + ".heading", "cget", "-text"}), "もしかして：");
  ASSERT_FALSE(buttons().empty());
  EXPECT_LE(buttons().size(), 8u);
  EXPECT_EQ(button_texts()[0], "žena");
  // Where and how the candidate block stands: last in the container, same style.
  EXPECT_EQ(tk->call_list({"pack", "slaves", app::Widgets::kContainer}).back(), frame);
  EXPECT_THAT(tk->call_list({"pack", "info", frame}),
              ElementsAre("-in", app::Widgets::kContainer, "-anchor", "center", "-expand", "0",
                          "-fill", "x", "-ipadx", "0", "-ipady", "0", "-padx", "10", "-pady", "0 6",
                          "-side", "top"));
  const std::string b = buttons()[0];
  EXPECT_EQ(tk->call({b, "cget", "-relief"}), "groove");
  EXPECT_EQ(tk->call({b, "cget", "-font"}), "Arial 16");
  EXPECT_EQ(tk->call({frame + ".heading", "cget", "-font"}), "Arial 16 bold");
  EXPECT_FALSE(homonyms_shown());
  EXPECT_TRUE(window->grid().cells().empty());
}

TEST_F(SuggestionWindowTest, APressLooksTheWordUpWithOneRequestAndTheBlockGoes) {
  look_up("zena");
  ASSERT_FALSE(buttons().empty());
  server->clear_requests();
  dialogs.clear();

  click(buttons()[0]);

  EXPECT_THAT(server->request_targets(), ElementsAre("/?slovo=%C5%BEena"));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), "žena");
  EXPECT_EQ(window->original_query_word(), "žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  EXPECT_EQ(cell_texts()[4], "žena");
  EXPECT_EQ(lemma(), "原形（分綴）：že-na");
  expect_no_block();
}

// The way out of a miss by keyboard alone: the first word meant has the focus, and
// Return or Space on a focused word looks it up (not the word field's text again).
struct KeyCase {
  const char* name;
  std::vector<const char*> keys;  // pressed in turn on whatever has the focus
  const char* looked_up;          // the word requested, or "" for none
  const char* field;              // the word field afterwards
};

class KeysOnTheWordsMeant : public SuggestionWindowTest,
                            public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysOnTheWordsMeant, PickTheFocusedWordOrGoBackToTheWordField) {
  // Only the word typed finds nothing; each word meant finds a table.
  server->set_default([](const ReceivedRequest& req) {
    return html_page(read_fixture(req.query == "slovo=sit" ? "no_table.html" : "noun_zena.html"));
  });
  look_up("sit");  // "šít", then other words
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_GE(buttons().size(), 2u) << ::testing::PrintToString(button_texts());
  EXPECT_EQ(tk->call({"focus"}), buttons()[0]);
  const std::string second = button_texts()[1];
  server->clear_requests();

  for (const char* key : GetParam().keys) press_key(tk->call({"focus"}), key);
  pump(300);  // Space presses the button as a click does, after 100 ms of it sunken

  EXPECT_EQ(dialogs.size(), 1u) << "the word field's word was looked up again";
  const std::string wanted =
      std::string(GetParam().looked_up) == "second" ? second : GetParam().looked_up;
  if (wanted.empty()) {
    EXPECT_EQ(server->request_count(), 0u);
    EXPECT_TRUE(suggestions_shown());
  } else {
    EXPECT_THAT(server->request_targets(), ElementsAre(reader::word_page_url("/", wanted)));
    expect_no_block();
  }
  const std::string field = std::string(GetParam().field) == "second" ? second : GetParam().field;
  EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), field);
  if (!wanted.empty() || !field.empty()) {
    EXPECT_EQ(tk->call({"focus"}), app::Widgets::kEntry);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysOnTheWordsMeant,
    ::testing::Values(KeyCase{"return", {"Return"}, "šít", "šít"},
                      KeyCase{"space", {"space"}, "šít", "šít"},
                      KeyCase{"right_then_return", {"Right", "Return"}, "second", "second"},
                      KeyCase{"right_left_then_space", {"Right", "Left", "space"}, "šít", "šít"},
                      // A letter typed on a word starts a new word in the word field.
                      KeyCase{"a_letter", {"k"}, "", "k"}),
    CaseName());

// Tk keeps a grid master's size when its last cell goes: the block must not stand
// below the empty height of the table shown before.
struct BlockAfterTableCase {
  const char* name;
  const char* word;
  const char* frame;  // the block that answers `word`
};

class BlockAfterTable : public SuggestionWindowTest,
                        public ::testing::WithParamInterface<BlockAfterTableCase> {};

TEST_P(BlockAfterTable, StandsRightBelowTheEmptiedTableArea) {
  const std::string table = app::Widgets::kTableFrame;
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  tk->update();
  ASSERT_GT(std::stoi(tk->call({"winfo", "height", table})), 100);

  look_up(GetParam().word);
  tk->update();
  ASSERT_TRUE(window->grid().cells().empty());
  ASSERT_EQ(tk->call({"winfo", "manager", GetParam().frame}), "pack");
  EXPECT_LE(std::stoi(tk->call({"winfo", "height", table})), 2);
  // On the screen: the table stands in the table area's canvas, the block in the window.
  const int table_bottom = std::stoi(tk->call({"winfo", "rooty", table})) +
                           std::stoi(tk->call({"winfo", "height", table}));
  EXPECT_LE(std::stoi(tk->call({"winfo", "rooty", GetParam().frame})) - table_bottom, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, BlockAfterTable,
    ::testing::Values(BlockAfterTableCase{"candidates", "jet", app::Widgets::kHomonymFrame},
                      BlockAfterTableCase{"words_meant", "zena", app::Widgets::kSuggestionFrame}),
    CaseName());

struct NextLookupCase {
  const char* name;
  const char* word;
  bool homonyms;
  const char* dialog;  // the dialog's title, or ""
};

class SuggestionsAfterNextLookup : public SuggestionWindowTest,
                                   public ::testing::WithParamInterface<NextLookupCase> {};

TEST_P(SuggestionsAfterNextLookup, TheBlockGoesWhateverTheOutcome) {
  look_up("zena");
  ASSERT_TRUE(suggestions_shown());
  dialogs.clear();

  look_up(GetParam().word);

  ASSERT_THAT(dialogs, SizeIs(*GetParam().dialog ? 1 : 0));
  if (*GetParam().dialog) {
    EXPECT_EQ(dialogs[0].title, GetParam().dialog);
  }
  EXPECT_EQ(homonyms_shown(), GetParam().homonyms);
  expect_no_block();
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SuggestionsAfterNextLookup,
                         ::testing::Values(NextLookupCase{"table", "žena", false, ""},
                                           NextLookupCase{"candidates", "jet", true, ""},
                                           NextLookupCase{"nothing_meant", "qqqq", false,
                                                          "検索結果"},
                                           NextLookupCase{"failure", "chyba", false, "エラー"}),
                         CaseName());

TEST_F(SuggestionWindowTest, ANewNothingFoundReplacesTheWords) {
  look_up("zena");
  look_up("reka");
  ASSERT_TRUE(suggestions_shown());
  const std::vector<std::string> texts = button_texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "řeka");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "žena"), 0);
}

TEST_F(SuggestionWindowTest, AnEmptyWordLeavesTheBlock) {
  look_up("zena");
  look_up("   ");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].title, "入力エラー");
  EXPECT_TRUE(suggestions_shown());
}

TEST_F(SuggestionWindowTest, WithoutADictionaryNothingFoundIsAsBefore) {
  rebuild_window(server->base_url(), 5, CZT_TEST_DATA_DIR "/empty_dictionary");
  look_up("zena");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  expect_no_block();
  EXPECT_FALSE(homonyms_shown());
}

class NoWordsMeant : public SuggestionWindowTest,
                     public ::testing::WithParamInterface<std::string> {};

TEST_P(NoWordsMeant, InputThatIsNoWordGetsOnlyTheDialog) {
  look_up(GetParam());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  expect_no_block();
}

INSTANTIATE_TEST_SUITE_P(Inputs, NoWordsMeant,
                         // The longest text the window looks up is longer than any word.
                         ::testing::Values("女性", "12345", std::string(100, 'z'),
                                           "zena\xf0\x9f\x98\x80"));

// A word copied from the start of a sentence: its lower-case form comes first,
// whether or not the spelling dictionary is there.
class CapitalisedWord : public SuggestionWindowTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(CapitalisedWord, OffersTheLowerCaseFormFirst) {
  rebuild_window(server->base_url(), 5, GetParam());
  serve_words({{"potok", "noun_potok.html"}});
  look_up("Potok");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  ASSERT_TRUE(suggestions_shown());
  const std::vector<std::string> texts = button_texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "potok");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "potok"), 1);

  server->clear_requests();
  click(buttons()[0]);
  EXPECT_THAT(server->request_targets(), ElementsAre("/?slovo=potok"));
  EXPECT_EQ(window->grid().cells().size(), 24u);
  EXPECT_EQ(dialogs.size(), 1u);
  expect_no_block();
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, CapitalisedWord,
                         ::testing::Values(files::dictionary_folder().string(),
                                           std::string(CZT_TEST_DATA_DIR "/empty_dictionary")),
                         [](const auto& info) {
                           return info.index == 0 ? "with_dictionary" : "without_dictionary";
                         });

TEST_F(SuggestionWindowTest, AWordInLowerCaseGetsNoExtraWord) {
  rebuild_window(server->base_url(), 5, CZT_TEST_DATA_DIR "/empty_dictionary");
  look_up("potok");
  ASSERT_EQ(dialogs.size(), 1u);
  expect_no_block();
}

TEST_F(SuggestionWindowTest, LookUpFromOutsideActsAsTypingAndReturn) {
  // What the command line's word does at start.
  window->look_up("žena");
  EXPECT_THAT(server->request_targets(), ElementsAre("/?slovo=%C5%BEena"));
  EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), "žena");
  EXPECT_EQ(window->grid().cells().size(), 24u);
}

}  // namespace
}  // namespace czt_test
