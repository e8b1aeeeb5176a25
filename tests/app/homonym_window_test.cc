// Homonym candidates through the real window: the offer of a word page without a
// table, the candidate block's widgets, and the pick a button click runs (one entry
// request, the entry's table with the typed word highlighted, the lemma line, the
// dialogs, and the block's removal whatever the outcome).
#include <algorithm>
#include <filesystem>
#include <map>

#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kLemmaTrace = "::czt::test_lemma_written";

// What the window showed at the moment the lemma line was written.
struct LemmaWrite {
  std::string value;
  size_t cells = 0;
  bool block_shown = false;
  size_t buttons = 0;
};

class HomonymWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    tk->try_call(
        {"trace", "remove", "variable", std::string("::") + app::kLemmaVar, "write", kLemmaTrace});
    tk->try_call({"rename", kLemmaTrace, ""});
    WindowTest::TearDown();
  }

  // Answers by the exact query string ("slovo=jet", "id=101&dotaz=jet&ascii=0");
  // any other request gets 404.
  void route(std::map<std::string, Reply> replies) {
    server->set_default([replies = std::move(replies)](const ReceivedRequest& req) {
      auto it = replies.find(req.query);
      if (it != replies.end()) return it->second;
      return respond(404, "Not Found", {{"Content-Type", "text/html"}}, "<p>nic</p>");
    });
  }
  static Reply page(const char* fixture) { return html_page(read_fixture(fixture)); }

  // The word page of "jet" offers jet1 (101), jet2 (102), jít (103) and jet2 (106).
  void route_jet() {
    route({{"slovo=jet", page("homonyms_jet.html")},
           {"id=101&dotaz=jet&ascii=0", page("entry_jet_ride.html")},
           {"id=102&dotaz=jet%20se&ascii=0", page("entry_jet_plane.html")},
           {"id=103&dotaz=j%C3%ADt&ascii=0", page("entry_jet_ride.html")},
           {"id=106&dotaz=jet&ascii=0", page("entry_jet_plane.html")},
           {"slovo=%C5%BEena", page("noun_zena.html")},
           {"slovo=les", page("table_and_links.html")},
           {"slovo=los", page("homonyms_los.html")},
           {"id=402&dotaz=los&ascii=0", page("entry_jet_plane.html")}});
  }

  std::vector<std::string> labels() { return block_labels(app::Widgets::kHomonymFrame); }
  std::string button(size_t i) { return candidate_buttons().at(i); }
  std::string cget(const std::string& widget, const char* option) {
    return tk->call({widget, "cget", option});
  }

  // The packing options of a widget as option -> value ("-padx" -> "0 8").
  std::map<std::string, std::string> pack_info(const std::string& widget) {
    auto words = tk->call_list({"pack", "info", widget});
    std::map<std::string, std::string> out;
    for (size_t i = 0; i + 1 < words.size(); i += 2) out[words[i]] = words[i + 1];
    return out;
  }

  size_t grip_count() {
    return tk->call_list({"winfo", "children", app::Widgets::kSizerFrame}).size();
  }
  std::vector<std::string> block_children() {
    return tk->call_list({"winfo", "children", app::Widgets::kHomonymFrame});
  }

  // The cells that carry the query highlight, with their ranges.
  std::map<std::string, std::vector<std::string>> highlighted() {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& c : window->grid().cells()) {
      auto r = tag_ranges(c, "queryhl");
      if (!r.empty()) out[cell_text(c)] = r;
    }
    return out;
  }

  void expect_block_gone() {
    EXPECT_FALSE(homonyms_shown());
    EXPECT_TRUE(block_children().empty());
    EXPECT_TRUE(candidate_buttons().empty());
  }

  // Records the window's state at every write of the lemma line.
  void record_lemma_writes() {
    tk->define(kLemmaTrace, [this](const std::vector<std::string>&) {
      lemma_writes.push_back(
          {lemma(), window->grid().cells().size(), homonyms_shown(), candidate_buttons().size()});
    });
    tk->call(
        {"trace", "add", "variable", std::string("::") + app::kLemmaVar, "write", kLemmaTrace});
  }

  std::vector<LemmaWrite> lemma_writes;
};

// The candidates by keyboard alone: the first has the focus, Return or Space on a
// focused candidate picks it; Return elsewhere still looks up the word field.
TEST_F(HomonymWindowTest, TheFocusedCandidatePicksByReturnOrSpace) {
  using W = app::Widgets;
  route_jet();
  for (const char* key : {"Return", "space"}) {
    look_up("jet");
    ASSERT_EQ(candidate_buttons().size(), 4u);
    ASSERT_EQ(tk->call({"focus"}), button(0)) << key;
    press_key(button(0), "Right");
    ASSERT_EQ(tk->call({"focus"}), button(1));
    server->clear_requests();
    press_key(button(1), key);
    pump(300);  // Space presses the button as a click does, after 100 ms of it sunken
    EXPECT_THAT(server->request_targets(), ElementsAre("/?id=102&dotaz=jet%20se&ascii=0")) << key;
    expect_block_gone();
    EXPECT_FALSE(window->grid().cells().empty());
    EXPECT_EQ(tk->call({"focus"}), W::kEntry);
  }
  // Return in the word field, with candidates shown, looks the field's word up.
  look_up("jet");
  server->clear_requests();
  press_key(W::kEntry, "Return");
  EXPECT_THAT(server->request_targets(), ElementsAre("/?slovo=jet"));
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(HomonymWindowTest, OfferShowsTheBlockBelowTheEmptiedTableArea) {
  using W = app::Widgets;
  route_jet();
  look_up("žena");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  ASSERT_EQ(grip_count(), 3u);

  look_up("jet");

  EXPECT_TRUE(dialogs.empty());
  ASSERT_TRUE(homonyms_shown());
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kContainer}),
              ElementsAre(W::kLemmaLabel, W::kTableArea, W::kHomonymFrame));
  EXPECT_TRUE(window->grid().cells().empty());
  EXPECT_TRUE(tk->call_list({"winfo", "children", W::kTableFrame}).empty());
  EXPECT_EQ(lemma(), "");
  EXPECT_EQ(grip_count(), 3u);
  EXPECT_EQ(window->original_query_word(), "jet");
  // The candidates come from the page already fetched: one request per lookup.
  EXPECT_THAT(server->request_targets(), ElementsAre("/?slovo=%C5%BEena", "/?slovo=jet"));

  auto frame = pack_info(W::kHomonymFrame);
  EXPECT_EQ(frame["-in"], W::kContainer);
  EXPECT_EQ(frame["-fill"], "x");
  EXPECT_EQ(frame["-padx"], "10");
  EXPECT_EQ(frame["-pady"], "0 6");

  // The heading, then the button row.
  std::string heading = std::string(W::kHomonymFrame) + ".heading";
  std::string row = std::string(W::kHomonymFrame) + ".row";
  EXPECT_THAT(tk->call_list({"pack", "slaves", W::kHomonymFrame}), ElementsAre(heading, row));
  EXPECT_EQ(block_children().size(), 2u);
  EXPECT_EQ(cget(heading, "-text"), "同音異義語選択：");
  EXPECT_EQ(cget(heading, "-font"), "Arial 16 bold");
  EXPECT_EQ(pack_info(heading)["-anchor"], "w");
  auto row_pack = pack_info(row);
  EXPECT_EQ(row_pack["-anchor"], "w");
  EXPECT_EQ(row_pack["-pady"], "4 0");

  ASSERT_EQ(candidate_buttons().size(), 4u);
  EXPECT_EQ(tk->call_list({"pack", "slaves", row}), candidate_buttons());
  for (const auto& b : candidate_buttons()) {
    SCOPED_TRACE(b);
    EXPECT_EQ(tk->call({"winfo", "class", b}), "Button");
    EXPECT_EQ(cget(b, "-font"), "Arial 16");
    EXPECT_EQ(cget(b, "-relief"), "groove");
    EXPECT_EQ(cget(b, "-padx"), "8");
    EXPECT_EQ(cget(b, "-pady"), "2");
    auto p = pack_info(b);
    EXPECT_EQ(p["-side"], "left");
    EXPECT_EQ(p["-padx"], "0 8");
    EXPECT_EQ(p["-pady"], "2");
  }
  // One row, left to right: every button starts right of the one before it.
  tk->update();
  int previous_x = -1;
  for (const auto& b : candidate_buttons()) {
    int x = std::stoi(tk->call({"winfo", "x", b}));
    EXPECT_GT(x, previous_x);
    EXPECT_EQ(tk->call({"winfo", "y", b}), tk->call({"winfo", "y", button(0)}));
    previous_x = x;
  }
}

TEST_F(HomonymWindowTest, CandidatesKeepPageOrderWithoutDuplicates) {
  route_jet();
  look_up("jet");
  // #dalsiz lies inside div.screen, so each of its links is met twice; jet1 (101)
  // is also linked twice with different "dotaz" values. The link with "dotaz" before id,
  // the one with an empty id and the image-only link are no candidates; the table
  // inside #dalsiz is never chosen. jet2 (102) and jet2 (106) differ in id: both stay.
  EXPECT_THAT(labels(), ElementsAre("jet1", "jet2", "jít", "jet2"));
  EXPECT_TRUE(dialogs.empty());
}

struct PickCase {
  const char* name;
  size_t button;
  const char* target;  // the one request the pick makes
  const char* lemma;   // the entry's base form, else the button's label
  size_t cells;
};

class HomonymPickTest : public HomonymWindowTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(HomonymPickTest, ClickRequestsTheEntryOnceAndShowsItsTable) {
  const PickCase& c = GetParam();
  route_jet();
  look_up("jet");
  ASSERT_EQ(candidate_buttons().size(), 4u);
  server->clear_requests();

  click(button(c.button));

  EXPECT_THAT(server->request_targets(), ElementsAre(c.target));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(window->grid().cells().size(), c.cells);
  EXPECT_EQ(lemma(), c.lemma);
  expect_block_gone();
  EXPECT_EQ(grip_count(), 3u);
  EXPECT_EQ(window->original_query_word(), "jet");
}

INSTANTIATE_TEST_SUITE_P(
    Homonym, HomonymPickTest,
    ::testing::Values(
        // The first of the duplicate jet1 links keeps its query ("jet", not "jinak").
        PickCase{"base_form_of_entry", 0, "/?id=101&dotaz=jet&ascii=0", "原形（分綴）：jet", 18},
        // "jet+se" in the link is "jet se", sent percent-encoded; no base form on the
        // entry page, so the label stays, its joined number included.
        PickCase{"label_without_base_form", 1, "/?id=102&dotaz=jet%20se&ascii=0",
                 "原形（分綴）：jet2", 12},
        PickCase{"encoded_dotaz", 2, "/?id=103&dotaz=j%C3%ADt&ascii=0", "原形（分綴）：jet", 18},
        PickCase{"same_label_other_id", 3, "/?id=106&dotaz=jet&ascii=0", "原形（分綴）：jet2", 12}),
    czt_test::CaseName());

TEST_F(HomonymWindowTest, PickHighlightsTheTypedWordNotTheLabel) {
  route_jet();
  look_up("jet");
  click(button(0));  // "jet1"

  ASSERT_EQ(window->grid().cells().size(), 18u);
  auto texts = cell_texts();
  EXPECT_EQ(texts[3], "1. osoba(1人称)");
  EXPECT_EQ(texts[4], "jedu");
  EXPECT_EQ(tk->call({window->grid().cells()[4], "cget", "-state"}), "disabled");
  // Only the whole word "jet" in "pojedu, budu jet" is marked.
  auto marked = highlighted();
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_THAT(marked["pojedu, budu jet"], ElementsAre("1.13", "1.16"));
}

struct FailedPickCase {
  const char* name;
  Reply (*reply)();
  const char* icon;
  const char* title;
  const char* message_start;
};

class HomonymFailedPickTest : public HomonymWindowTest,
                              public ::testing::WithParamInterface<FailedPickCase> {};

TEST_P(HomonymFailedPickTest, DialogThenTheBlockIsRemoved) {
  const FailedPickCase& c = GetParam();
  route({{"slovo=jet", page("homonyms_jet.html")}, {"id=101&dotaz=jet&ascii=0", c.reply()}});
  look_up("jet");
  ASSERT_EQ(candidate_buttons().size(), 4u);
  server->clear_requests();

  click(button(0));

  EXPECT_EQ(server->request_count(), 1u);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].icon, c.icon);
  EXPECT_EQ(dialogs[0].title, c.title);
  EXPECT_THAT(dialogs[0].message, StartsWith(c.message_start));
  // The block stood behind the dialog and vanished after it.
  EXPECT_TRUE(dialogs[0].homonyms_when_shown);
  EXPECT_EQ(dialogs[0].cells_when_shown, 0u);
  expect_block_gone();
  EXPECT_TRUE(window->grid().cells().empty());
  EXPECT_EQ(lemma(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Homonym, HomonymFailedPickTest,
    ::testing::Values(
        FailedPickCase{"no_table", [] { return html_page(read_fixture("no_table.html")); }, "info",
                       "検索結果", "変化表が見つかりませんでした。"},
        FailedPickCase{"http_404",
                       [] {
                         return respond(404, "Not Found", {{"Content-Type", "text/html"}}, "x");
                       },
                       "error", "エラー", "取得に失敗しました: "},
        FailedPickCase{"connection_reset", [] { return Reply().reset(); }, "error", "エラー",
                       "取得に失敗しました: "}),
    czt_test::CaseName());

TEST_F(HomonymWindowTest, FailedPickNamesTheStatusAndTheEntryUrl) {
  route({{"slovo=jet", page("homonyms_jet.html")}});  // every entry page: 404
  look_up("jet");
  click(button(0));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].message.find("取得に失敗しました: "), 0u);
  EXPECT_THAT(dialogs[0].message, HasSubstr("404"));
  EXPECT_THAT(dialogs[0].message, HasSubstr("?id=101&dotaz=jet&ascii=0"));
}

TEST_F(HomonymWindowTest, SuccessfulLookupDrawsTheGridThenSetsTheLemmaThenRemovesTheBlock) {
  route_jet();
  look_up("jet");
  ASSERT_TRUE(homonyms_shown());
  record_lemma_writes();

  look_up("žena");

  EXPECT_TRUE(dialogs.empty());
  ASSERT_EQ(lemma_writes.size(), 1u);
  EXPECT_EQ(lemma_writes[0].value, "原形（分綴）：že-na");
  EXPECT_EQ(lemma_writes[0].cells, 24u);     // the grid was already drawn
  EXPECT_TRUE(lemma_writes[0].block_shown);  // and the block not yet removed
  EXPECT_EQ(lemma_writes[0].buttons, 4u);
  expect_block_gone();
  EXPECT_EQ(window->grid().cells().size(), 24u);
}

TEST_F(HomonymWindowTest, FailingLookupKeepsTheBlockAndThePickHighlightsItsWord) {
  route_jet();  // "jedu" has no route: 404
  look_up("jet");
  look_up("jedu");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_THAT(dialogs[0].message, StartsWith("取得に失敗しました: "));
  EXPECT_TRUE(homonyms_shown());
  EXPECT_THAT(labels(), ElementsAre("jet1", "jet2", "jít", "jet2"));
  EXPECT_EQ(window->original_query_word(), "jedu");
  dialogs.clear();
  server->clear_requests();

  click(button(0));

  EXPECT_THAT(server->request_targets(), ElementsAre("/?id=101&dotaz=jet&ascii=0"));
  EXPECT_TRUE(dialogs.empty());
  // "jedu" is marked as a whole word; the "jedu" inside "pojedu" is not.
  auto marked = highlighted();
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_THAT(marked["jedu"], ElementsAre("1.0", "1.4"));
  EXPECT_EQ(lemma(), "原形（分綴）：jet");
  expect_block_gone();
}

TEST_F(HomonymWindowTest, PageWithATableAndCandidateLinksShowsOnlyTheTable) {
  route_jet();
  look_up("jet");
  ASSERT_TRUE(homonyms_shown());

  look_up("les");

  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(window->grid().cells().size(), 12u);
  EXPECT_EQ(lemma(), "原形（分綴）：les");
  expect_block_gone();
  // The typed word stands in the table: the which-form line under the lemma line,
  // then how the word is said.
  EXPECT_THAT(tk->call_list({"pack", "slaves", app::Widgets::kContainer}),
              ElementsAre(app::Widgets::kLemmaLabel, app::Widgets::kFormLabel,
                          app::Widgets::kPronunciationFrame, app::Widgets::kTableArea));
}

TEST_F(HomonymWindowTest, HostileLabelsAreShownLiterallyAndRunNothing) {
  const std::filesystem::path pwned = "/tmp/czt_pwned_btn";
  std::filesystem::remove(pwned);
  const std::vector<std::string> hostile = {"[exec touch /tmp/czt_pwned_btn]", "$x", "}{"};
  route({{"slovo=x", page("homonyms_hostile.html")},
         {"id=301&dotaz=x&ascii=0", page("entry_jet_plane.html")},
         {"id=302&dotaz=x&ascii=0", page("entry_jet_plane.html")},
         {"id=303&dotaz=x&ascii=0", page("entry_jet_plane.html")}});

  for (size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(hostile[i]);
    look_up("x");
    ASSERT_EQ(labels(), hostile);
    server->clear_requests();
    click(button(i));
    EXPECT_THAT(server->request_targets(),
                ElementsAre("/?id=30" + std::to_string(i + 1) + "&dotaz=x&ascii=0"));
    // The entry has no base form: the label itself reaches the lemma line.
    EXPECT_EQ(lemma(), "原形（分綴）：" + hostile[i]);
  }
  EXPECT_TRUE(dialogs.empty());
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(HomonymWindowTest, SecondOfferReplacesTheOldButtons) {
  route_jet();
  look_up("jet");
  ASSERT_EQ(candidate_buttons().size(), 4u);

  // A page with neither #dalsiz nor div.screen: every "?id=" link counts.
  look_up("los");

  EXPECT_TRUE(dialogs.empty());
  EXPECT_THAT(labels(), ElementsAre("los1", "los2"));
  EXPECT_EQ(block_children().size(), 2u);  // one heading, one row
  auto packed = tk->call_list({"pack", "slaves", app::Widgets::kContainer});
  EXPECT_EQ(std::count(packed.begin(), packed.end(), app::Widgets::kHomonymFrame), 1);
  EXPECT_EQ(packed.back(), app::Widgets::kHomonymFrame);
  server->clear_requests();

  click(button(1));
  EXPECT_THAT(server->request_targets(), ElementsAre("/?id=402&dotaz=los&ascii=0"));
  EXPECT_EQ(lemma(), "原形（分綴）：los2");
  expect_block_gone();
}

}  // namespace
}  // namespace czt_test
