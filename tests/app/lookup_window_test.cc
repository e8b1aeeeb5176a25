// The lookup action through the real window: typing, Return, the fetch button,
// the grid that results, and every dialog of a lookup.
#include <filesystem>

#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class LookupWindowTest : public WindowTest {
 protected:
  std::string cell(size_t i) { return window->grid().cells().at(i); }
  int height(size_t i) { return std::stoi(tk->call({cell(i), "cget", "-height"})); }
  size_t grip_count() {
    return tk->call_list({"winfo", "children", app::Widgets::kSizerFrame}).size();
  }
};

TEST_F(LookupWindowTest, NounTableIsDrawnGlossedHighlightedAndReadOnly) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");

  EXPECT_TRUE(dialogs.empty());
  ASSERT_EQ(window->grid().cells().size(), 24u);
  auto texts = cell_texts();
  EXPECT_EQ(texts[0], "pád");
  EXPECT_EQ(texts[1], "jednotné číslo(単数)");
  EXPECT_EQ(texts[2], "množné číslo(複数)");
  EXPECT_EQ(texts[3], "1. pád(１格・主格)");
  EXPECT_EQ(texts[4], "žena");
  EXPECT_EQ(texts[21], "7. pád(７格・造格)");
  EXPECT_EQ(lemma(), "原形（分綴）：že-na");

  // Only whole-word occurrences of the typed word carry the gold tag.
  EXPECT_THAT(tag_ranges(cell(4), "queryhl"), ElementsAre("1.0", "1.4"));
  EXPECT_TRUE(tag_ranges(cell(5), "queryhl").empty());  // "ženy"
  EXPECT_EQ(tk->call({cell(4), "tag", "cget", "queryhl", "-background"}), "gold");

  for (size_t i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tk->call({cell(i), "cget", "-state"}), "disabled");
    EXPECT_EQ(tk->call({cell(i), "cget", "-wrap"}), "word");
    EXPECT_EQ(tk->call({cell(i), "cget", "-width"}), "20");
    EXPECT_EQ(height(i), 1);
    auto info = tk->call_list({"grid", "info", cell(i)});
    EXPECT_EQ(info[5], std::to_string(i / 3));  // -row
    EXPECT_EQ(info[3], std::to_string(i % 3));  // -column
  }
  EXPECT_EQ(window->grid().column_cells(1).size(), 8u);
  EXPECT_EQ(tk->call({"grid", "columnconfigure", app::Widgets::kTableFrame, 0, "-weight"}), "0");
  EXPECT_EQ(grip_count(), 3u);

  ASSERT_EQ(server->request_count(), 1u);
  EXPECT_EQ(server->request_targets()[0], "/?slovo=%C5%BEena");
}

TEST_F(LookupWindowTest, VerbTableShowsTenRowsAndFixesTransgressiveHeaderHeight) {
  serve(read_fixture("verb_nest.html"));
  look_up("nesa");

  ASSERT_EQ(window->grid().cells().size(), 30u);
  auto texts = cell_texts();
  EXPECT_EQ(texts[12], "rozkazovací způsob(命令形)");
  EXPECT_EQ(texts[21], "přechodník přítomný, m.(副動詞現在男性形)");
  EXPECT_EQ(texts[24], "přechodník přítomný, ž. + s.(副動詞現在女性・中性形)");
  EXPECT_EQ(texts[27], "verbální substantivum(動名詞)");
  for (const auto& t : texts) EXPECT_EQ(t.find("neslši"), std::string::npos);  // row 11 dropped

  EXPECT_EQ(height(21), 2);  // masculine transgressive header: always 2 lines
  // The feminine header wraps at width 20 and gets its measured line count.
  int lines = std::stoi(tk->call({cell(24), "count", "-displaylines", "1.0", "end"}));
  EXPECT_GE(lines, 2);
  EXPECT_EQ(height(24), lines);
  EXPECT_THAT(tag_ranges(cell(22), "queryhl"), ElementsAre("1.0", "1.4"));
  EXPECT_EQ(lemma(), "原形（分綴）：nést");
}

struct ReturnCase {
  const char* name;
  std::string (*widget)(LookupWindowTest*);
};

class ReturnKeyTest : public LookupWindowTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnKeyTest, OneKeyPressMakesExactlyOneRequest) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");  // a grid, so that a cell can take the focus
  ASSERT_EQ(server->request_count(), 1u);

  press_key(GetParam().widget(this), "Return");
  EXPECT_EQ(server->request_count(), 2u);
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, ReturnKeyTest,
    ::testing::Values(
        ReturnCase{"word_field",
                   [](LookupWindowTest*) { return std::string(app::Widgets::kEntry); }},
        ReturnCase{"fetch_button",
                   [](LookupWindowTest*) { return std::string(app::Widgets::kFetchButton); }},
        ReturnCase{"clipboard_button",
                   [](LookupWindowTest*) { return std::string(app::Widgets::kClipboardButton); }},
        ReturnCase{"grid_cell", [](LookupWindowTest* t) { return t->window->grid().cells()[4]; }},
        ReturnCase{"main_window", [](LookupWindowTest*) { return std::string("."); }}),
    czt_test::CaseName());

TEST_F(LookupWindowTest, FetchButtonClickMakesOneRequestWithTrimmedEncodedWord) {
  serve(read_fixture("noun_zena.html"));
  type_word("\u3000 pes kočka\t ");
  click(app::Widgets::kFetchButton);
  ASSERT_EQ(server->request_count(), 1u);
  EXPECT_EQ(server->request_targets()[0], "/?slovo=pes%20ko%C4%8Dka");
  EXPECT_EQ(window->original_query_word(), "pes kočka");
  // A lookup leaves the word field as the user typed it.
  EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), "\u3000 pes kočka\t ");
}

TEST_F(LookupWindowTest, BytesThatAreNotUtf8AreSentAsReplacementCharacters) {
  serve(read_fixture("no_table.html"));
  look_up("ze\xFFna\xC5");
  ASSERT_EQ(server->request_count(), 1u);
  EXPECT_EQ(server->request_targets()[0], "/?slovo=ze%EF%BF%BDna%EF%BF%BD");
  EXPECT_EQ(window->original_query_word(), "ze\uFFFDna\uFFFD");
}

// Text longer than any word (a page taken from the clipboard) is refused before any
// request, with a short dialog; up to the limit, characters count, not bytes.
struct LengthCase {
  const char* name;
  std::string word;
  bool refused;
};

class WordLengthTest : public LookupWindowTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(WordLengthTest, LongerThanAnyWordIsRefusedBeforeAnyRequest) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  dialogs.clear();
  look_up(GetParam().word);
  if (GetParam().refused) {
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "入力エラー");
    EXPECT_EQ(dialogs[0].message, "単語が長すぎます。100 文字までにしてください。");
    EXPECT_EQ(dialogs[0].icon, "warning");
    EXPECT_EQ(server->request_count(), 1u);
    EXPECT_EQ(window->original_query_word(), "žena");
    EXPECT_EQ(window->grid().cells().size(), 24u);
  } else {
    EXPECT_EQ(server->request_count(), 2u);
    EXPECT_TRUE(dialogs.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Limit, WordLengthTest,
                         ::testing::Values(LengthCase{"hundred_letters", repeat("a", 100), false},
                                           LengthCase{"hundred_marked_letters", repeat("ž", 100),
                                                      false},
                                           LengthCase{"hundred_letters_in_blanks",
                                                      "  " + repeat("a", 100) + "\n", false},
                                           LengthCase{"hundred_and_one", repeat("a", 101), true},
                                           LengthCase{"a_page", repeat("žena ", 4000), true}),
                         CaseName());

TEST_F(LookupWindowTest, BlankWordWarnsAndRequestsNothing) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  dialogs.clear();
  for (const char* blank : {"", "   ", "\t\t", "\u3000\u00a0"}) {
    SCOPED_TRACE(blank);
    look_up(blank);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "入力エラー");
    EXPECT_EQ(dialogs[0].message, "単語を入力してください。");
    EXPECT_EQ(dialogs[0].icon, "warning");
    dialogs.clear();
  }
  EXPECT_EQ(server->request_count(), 1u);
  EXPECT_EQ(window->grid().cells().size(), 24u);
  EXPECT_EQ(window->original_query_word(), "žena");
  EXPECT_EQ(lemma(), "原形（分綴）：že-na");
}

TEST_F(LookupWindowTest, NothingFoundInformsOverTheOldTableThenEmptiesIt) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  serve(read_fixture("no_table.html"));
  look_up("xyz");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  EXPECT_EQ(dialogs[0].message, "変化表が見つかりませんでした。");
  EXPECT_EQ(dialogs[0].icon, "info");
  EXPECT_EQ(dialogs[0].cells_when_shown, 24u);  // the old table stood behind the dialog

  EXPECT_TRUE(window->grid().cells().empty());
  EXPECT_TRUE(tk->call_list({"winfo", "children", app::Widgets::kTableFrame}).empty());
  EXPECT_EQ(lemma(), "");
  EXPECT_FALSE(homonyms_shown());
  EXPECT_EQ(grip_count(), 3u);
  EXPECT_EQ(window->original_query_word(), "xyz");
}

TEST_F(LookupWindowTest, HttpErrorShowsErrorDialogAndKeepsPreviousTable) {
  serve(read_fixture("noun_zena.html"));
  look_up("žena");
  server->set_default(respond(404, "Not Found", {{"Content-Type", "text/html"}}, "<p>nic</p>"));
  look_up("pes");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "エラー");
  EXPECT_EQ(dialogs[0].icon, "error");
  EXPECT_THAT(dialogs[0].message, StartsWith("取得に失敗しました: "));
  EXPECT_THAT(dialogs[0].message, HasSubstr("404"));
  EXPECT_THAT(dialogs[0].message, HasSubstr("Not Found"));
  EXPECT_THAT(dialogs[0].message, HasSubstr(server->base_url() + "?slovo=pes"));

  EXPECT_EQ(cell_texts()[4], "žena");
  EXPECT_EQ(lemma(), "原形（分綴）：že-na");
  EXPECT_EQ(window->original_query_word(), "pes");

  // The window keeps working.
  serve(read_fixture("verb_nest.html"));
  dialogs.clear();
  look_up("nést");
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(window->grid().cells().size(), 30u);
}

TEST_F(LookupWindowTest, ConnectionFailureIsReportedInJapanese) {
  serve(read_fixture("noun_zena.html"));
  std::string dead = server->base_url();
  server.reset();  // nothing listens there any more
  look_up("žena");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_THAT(dialogs[0].message, StartsWith("取得に失敗しました: 接続が拒否されました"));
  (void)dead;
}

TEST_F(LookupWindowTest, PageTextIsShownLiterallyAndRunsNothing) {
  std::filesystem::remove("/tmp/czt_pwned_cell");
  std::filesystem::remove("/tmp/czt_pwned_lemma");
  serve(read_fixture("hostile_cells.html"));
  look_up("$tcl_version");

  ASSERT_EQ(window->grid().cells().size(), 9u);
  auto texts = cell_texts();
  EXPECT_EQ(texts[0], "[exec touch /tmp/czt_pwned_cell]");
  EXPECT_EQ(texts[4], "$tcl_version");
  EXPECT_EQ(texts[5], "}}{");
  EXPECT_EQ(texts[7], "{unbalanced");
  EXPECT_EQ(texts[8], "back\\slash \\n");
  EXPECT_THAT(tag_ranges(window->grid().cells()[4], "queryhl"), ElementsAre("1.0", "1.12"));
  EXPECT_EQ(lemma(), "原形（分綴）：[exec");
  EXPECT_FALSE(std::filesystem::exists("/tmp/czt_pwned_cell"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/czt_pwned_lemma"));
}

TEST_F(LookupWindowTest, WidgetTreeMatchesTheLayout) {
  using W = app::Widgets;
  EXPECT_EQ(tk->call({"wm", "title", "."}), "チェコ語変化表");
  // The status line is packed before the container, at the bottom: a window smaller
  // than its content keeps it.
  EXPECT_THAT(tk->call_list({"pack", "slaves", "."}),
              ElementsAre(W::kTop, W::kStatus, W::kContainer));
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kTop}),
              ElementsAre(W::kWordLabel, W::kEntry, W::kFetchButton, W::kClipboardButton,
                          W::kSaveButton, W::kNotebookButton));
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kContainer}),
              ElementsAre(W::kLemmaLabel, W::kTableArea));
  // The sizer bar over the table, both in the area's canvas, scrolled together (after
  // the area's own spacer, which holds the content as wide as the canvas).
  const std::vector<std::string> content = tk->call_list({"pack", "slaves", W::kTableContent});
  ASSERT_GE(content.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(content.end() - 2, content.end()),
              ElementsAre(W::kSizerFrame, W::kTableFrame));
  EXPECT_EQ(tk->call({"winfo", "parent", W::kTableContent}), W::kTableCanvas);
  EXPECT_EQ(tk->call({"winfo", "parent", W::kTableCanvas}), W::kTableArea);
  EXPECT_EQ(window->table_area().content(), W::kTableContent);
  EXPECT_EQ(tk->call({W::kWordLabel, "cget", "-text"}), "単語:");
  EXPECT_EQ(tk->call({W::kFetchButton, "cget", "-text"}), "取得");
  EXPECT_EQ(tk->call({W::kClipboardButton, "cget", "-text"}), "クリップボード：OFF");
  EXPECT_EQ(tk->call({W::kClipboardButton, "cget", "-background"}), "lightgray");
  EXPECT_EQ(tk->call({"font", "actual", app::kFont, "-weight"}), "bold");
  EXPECT_EQ(tk->call({"font", "actual", app::kFont, "-size"}), "18");
  EXPECT_EQ(tk->call({W::kEntry, "cget", "-width"}), "20");
  std::string focus = tk->call({"focus"});
  EXPECT_TRUE(focus.empty() || focus == ".") << focus;
  EXPECT_EQ(lemma(), "");
}

}  // namespace
}  // namespace czt_test

namespace czt_test {
namespace {

TEST_F(LookupWindowTest, HighlightCoversTheWordAfterCharactersOutsideTheBasicPlane) {
  serve(
      "<table><tr><td>1. pád</td><td>😀 žena 𝕏 Žena</td><td>ženy</td></tr>"
      "<tr><td>2. pád</td><td>x</td><td>y</td></tr>"
      "<tr><td>jednotné číslo</td><td>a\n😀žena</td><td>b</td></tr></table>");
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 9u);
  const std::string cell = window->grid().cells()[1];
  EXPECT_EQ(cell_text(cell), "😀 žena 𝕏 Žena");
  auto ranges = tag_ranges(cell, "queryhl");
  ASSERT_EQ(ranges.size(), 4u);
  EXPECT_EQ(tk->call({cell, "get", ranges[0], ranges[1]}), "žena");
  EXPECT_EQ(tk->call({cell, "get", ranges[2], ranges[3]}), "Žena");
  // A second line, and an emoji right before the word: an emoji is no word character.
  EXPECT_EQ(tag_ranges(window->grid().cells()[7], "queryhl").size(), 2u);
}

}  // namespace
}  // namespace czt_test
