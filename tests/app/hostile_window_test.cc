// Hostile pages through the real window: toolkit syntax in every text that reaches
// the toolkit, control characters, broken UTF-8, unknown charsets, pages nested as
// deep as the reader reads and deeper, ten thousand tables, five thousand candidate
// links and a 10 MB page. Each lookup ends as the rules say for a page of that shape, runs no
// script, shows every character the reader gives it, and leaves a window in which the
// next lookup works.
//
// The big pages are made here, in memory.
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "hostile_shapes.h"
#include "reader/charset.h"
#include "reader/page_document.h"
#include "reader/page_reader.h"
#include "reader/url.h"
#include "table/cell_text_rules.h"
#include "test_helpers.h"
#include "view/grid_limits.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Clock = std::chrono::steady_clock;

constexpr int kSlowdown = czt_test::kSanitizerSlowdown;

// Elements that fit in the reader's open-element bound beside html, body and the
// paragraph with the base form's item closed before them.
constexpr int kDepth = static_cast<int>(reader::kMaxOpenElements) - 2;
constexpr const char* kFffd = "\xEF\xBF\xBD";

std::string escape_html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

using czt_test::repeat;

// A declension table whose rows after the heading are given as raw cell markup.
std::string table_html(const std::vector<std::vector<std::string>>& rows) {
  std::string html = "<table><tr><th>pád</th><th>jednotné číslo</th><th>množné číslo</th></tr>\n";
  for (const auto& row : rows) {
    html += "<tr>";
    for (const auto& cell : row) html += "<td>" + cell + "</td>";
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string page_html(const std::string& body, const std::string& base_form = "že-na") {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
         "<p class=\"polozky\">dělení: " +
         escape_html(base_form) + "</p>\n" + body + "</body></html>";
}

// The grid texts the rules give for a body served with `charset`: what the window
// must show, character for character.
std::vector<std::string> expected_grid(std::string_view body, std::string_view charset = "utf-8") {
  const reader::PageDocument page = reader::PageDocument::parse(reader::decode_body(body, charset));
  const auto rows = reader::best_declension_rows(page.root().find_all("table"));
  std::vector<std::string> out;
  if (!rows) return out;
  for (size_t i = 0; i < rows->size() && i < static_cast<size_t>(view::kMaxRows); ++i)
    for (const std::string& text : table::pad_cols((*rows)[i]))
      out.push_back(table::shorten_cell_text(table::convert_cz_terms(table::normalize_spaces(text)),
                                             view::kMaxCellChars));
  return out;
}

class HostileWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    std::filesystem::remove(sentinel);
  }
  void TearDown() override {
    EXPECT_FALSE(std::filesystem::exists(sentinel)) << "page text ran as a script";
    std::filesystem::remove(sentinel);
    WindowTest::TearDown();
  }

  // Toolkit syntax that does something visible, or breaks a script, when evaluated.
  std::vector<std::string> hostile_texts() const {
    return {"[exec touch " + sentinel + "]",
            "$::env(HOME)",
            "${tcl_version}",
            "}{",
            "{unbalanced",
            "unbalanced}",
            "[",
            "]]",
            "\\",
            "back\\slash\\n",
            "\\x41\\u0041",
            "\"quoted",
            ";set x y",
            "[list a {b}"};
  }

  // One lookup of `word` against a page, timed; the dialogs of this lookup only.
  Clock::duration timed_look_up(const std::string& word) {
    dialogs.clear();
    const auto start = Clock::now();
    look_up(word);
    return Clock::now() - start;
  }

  // Every dialog of the test, for failure messages.
  std::string shown_dialogs() const {
    std::string out;
    for (const auto& d : dialogs) out += "[" + d.title + "] " + d.message + "\n";
    return out;
  }

  // The next lookup in the same window shows its table and no dialog.
  void expect_window_still_works() {
    serve(read_fixture("noun_zena.html"));
    dialogs.clear();
    look_up("žena");
    EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
    ASSERT_EQ(window->grid().cells().size(), 24u);
    EXPECT_EQ(cell_texts()[4], "žena");
    EXPECT_EQ(lemma(), "原形（分綴）：že-na");
    EXPECT_FALSE(homonyms_shown());
  }

  const std::string sentinel = "/tmp/czt_hostile_" + std::to_string(getpid());
};

TEST_F(HostileWindowTest, ToolkitSyntaxInCellsAndBaseFormIsShownLiterally) {
  const auto hostile = hostile_texts();
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < hostile.size(); i += 2)
    rows.push_back({std::to_string(i / 2 + 1) + ". pád", escape_html(hostile[i]),
                    escape_html(hostile[i + 1])});
  const std::string base_form = "$::env(HOME)[pwd]{\\}";
  serve(page_html(table_html(rows), base_form));
  look_up("žena");

  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  auto texts = cell_texts();
  ASSERT_EQ(texts.size(), 3 * (1 + rows.size()));
  for (size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(hostile[i]);
    EXPECT_EQ(texts[3 + (i / 2) * 3 + 1 + i % 2], hostile[i]);
  }
  EXPECT_EQ(lemma(), "原形（分綴）：" + base_form);
  expect_window_still_works();
}

class HostileWordTest : public HostileWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostileWordTest, TypedWordIsSentEncodedAndHighlightedLiterally) {
  const std::string word = hostile_texts().at(GetParam());
  serve(page_html(table_html(
      {{"1. pád", escape_html(word), "x " + escape_html(word) + " y"}, {"2. pád", "-", "-"}})));
  look_up(word);

  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  ASSERT_EQ(server->request_count(), 1u);
  EXPECT_EQ(server->request_targets()[0], reader::word_page_url("/", word));
  EXPECT_EQ(window->original_query_word(), word);
  EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), word);
  ASSERT_EQ(window->grid().cells().size(), 9u);
  EXPECT_EQ(cell_texts()[4], word);
  // Highlighted where it stands alone (a word character at its edge needs a non-word
  // neighbour, which the spaces of cell 5 give).
  // The hostile words are ASCII: one character per byte.
  const std::string end = "1." + std::to_string(word.size());
  EXPECT_THAT(tag_ranges(window->grid().cells()[4], "queryhl"), ElementsAre("1.0", end));
  expect_window_still_works();
}

INSTANTIATE_TEST_SUITE_P(Each, HostileWordTest, ::testing::Values(0, 1, 3, 4, 8, 9, 13));

TEST_F(HostileWindowTest, CandidateLabelsWithToolkitSyntaxAreShownAndPickedLiterally) {
  const auto hostile = hostile_texts();
  std::string links;
  for (size_t i = 0; i < hostile.size(); ++i)
    links += "<a href=\"/?id=" + std::to_string(i + 1) + "&amp;dotaz=x\">" +
             escape_html(hostile[i]) + "</a>\n";
  const std::string word_page = "<div id=\"dalsiz\">" + links + "</div>";
  server->set_default([&](const ReceivedRequest& req) {
    if (req.query.starts_with("slovo=")) return html_page(word_page);
    // The entry pages have a table and no base form: the label goes to the lemma line.
    return html_page(table_html(
        {{"1. pád", "entry id=" + req.query.substr(3, req.query.find('&') - 3)}, {"2. pád", "-"}}));
  });
  look_up("x");

  ASSERT_TRUE(dialogs.empty());
  auto buttons = candidate_buttons();
  ASSERT_EQ(buttons.size(), hostile.size());
  for (size_t i = 0; i < hostile.size(); ++i)
    EXPECT_EQ(tk->call({buttons[i], "cget", "-text"}), hostile[i]);

  click(buttons[0]);  // "[exec touch ...]"
  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  EXPECT_EQ(server->request_targets().back(), "/?id=1&dotaz=x&ascii=0");
  ASSERT_EQ(window->grid().cells().size(), 9u);
  EXPECT_EQ(cell_texts()[4], "entry id=1");
  EXPECT_EQ(lemma(), "原形（分綴）：" + hostile[0]);
  EXPECT_FALSE(homonyms_shown());
  expect_window_still_works();
}

TEST_F(HostileWindowTest, ErrorDescriptionQuotesUrlAndReasonLiterally) {
  // A redirect to a path full of toolkit syntax, answered 404 with such a reason phrase.
  const std::string reason = "Not [exec touch " + sentinel + "] $::env(HOME) {";
  server->set_default([&](const ReceivedRequest& req) {
    if (req.path == "/") return redirect("/gone/[exec]$::env(HOME){}?slovo=x");
    return respond(404, reason, {{"Content-Type", "text/html"}},
                   "<p>[exec touch " + sentinel + "]</p>");
  });
  look_up("[exec touch " + sentinel + "]");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "エラー");
  EXPECT_THAT(dialogs[0].message, StartsWith("取得に失敗しました: "));
  EXPECT_THAT(dialogs[0].message, HasSubstr("404 " + reason));
  // The URL as the server received it, however the client escaped it on the way.
  ASSERT_EQ(server->request_count(), 2u);
  const std::string base = server->base_url();
  EXPECT_THAT(dialogs[0].message,
              HasSubstr(base.substr(0, base.size() - 1) + server->request_targets()[1]));
  EXPECT_THAT(server->request_targets()[1], HasSubstr("$::env(HOME)"));
  expect_window_still_works();
}

TEST_F(HostileWindowTest, ControlCharactersInCellsReachTheGridUnchanged) {
  const std::vector<std::string> cells = {
      std::string("nul\0byte", 8),  // a raw NUL byte: read as U+FFFD
      "ref&#0;nul",                 // a character reference to U+0000
      "ctl\x01\x02\x1f end",
      "bell\x07 esc\x1b[31m del\x7f",
      "tab\tinside",
      "cr\rlf\nff\x0c vt\x0b",
      "nel\xC2\x85 ls\xE2\x80\xA8 ps\xE2\x80\xA9",
      "rlo\xE2\x80\xAEtext\xE2\x80\xAC bom\xEF\xBB\xBF zw\xE2\x80\x8B",
      "comb e\xCC\x81 nonchar\xEF\xBF\xBF\xEF\xBF\xBE",
      "astral \xF0\x9F\x98\x80 \xF0\x90\x80\x80 end",
      "&#1;&#x7f;&#xFFFF;&#x10FFFF;&#xD800;",
      "C1 \xC2\x80\xC2\x9F",
  };
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < cells.size(); i += 2)
    rows.push_back({std::to_string(i / 2 + 1) + ". pád", cells[i], cells[i + 1]});
  const std::string body = page_html(table_html(rows));
  serve(body);
  look_up("end");

  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  const auto expected = expected_grid(body);
  ASSERT_EQ(expected.size(), 3 * (1 + rows.size()));
  EXPECT_EQ(cell_texts(), expected);
  // A few by hand. The parser reads a NUL byte as U+FFFD and leaves out the other
  // characters XML text may not hold (C0 controls but tab, line feed and carriage
  // return; U+FFFE and U+FFFF); DEL, C1 controls and format characters stay.
  EXPECT_EQ(cell_texts()[4], std::string("nul") + kFffd + "byte");
  EXPECT_EQ(cell_texts()[10], "tab\tinside");
  EXPECT_EQ(cell_texts()[14], "rlo\xE2\x80\xAEtext\xE2\x80\xAC bom\xEF\xBB\xBF zw\xE2\x80\x8B");
  EXPECT_EQ(cell_texts()[16], "comb e\xCC\x81 nonchar");
  EXPECT_EQ(cell_texts()[20], "C1 \xC2\x80\xC2\x9F");
  // The highlight counts characters as the toolkit does: an astral one takes two columns.
  EXPECT_THAT(tag_ranges(window->grid().cells()[17], "queryhl"), ElementsAre("1.13", "1.16"));
  expect_window_still_works();
}

struct BytesCase {
  const char* name;
  std::string bytes;     // placed between "x" and "y" in a cell
  std::string expected;  // the cell as shown
};

class InvalidUtf8Test : public HostileWindowTest,
                        public ::testing::WithParamInterface<BytesCase> {};

TEST_P(InvalidUtf8Test, BadBytesBecomeReplacementCharactersAndTheRestStays) {
  const std::string body = page_html(
      table_html({{"1. pád", "x" + GetParam().bytes + "y", "žena"}, {"2. pád", "-", "-"}}));
  serve(body);
  look_up("žena");

  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  ASSERT_EQ(window->grid().cells().size(), 9u);
  EXPECT_EQ(cell_texts()[4], GetParam().expected);
  EXPECT_EQ(cell_texts()[5], "žena");
  EXPECT_THAT(tag_ranges(window->grid().cells()[5], "queryhl"), ElementsAre("1.0", "1.4"));
  EXPECT_EQ(cell_texts(), expected_grid(body));
  expect_window_still_works();
}

const std::string kOne = std::string("x") + kFffd + "y";
INSTANTIATE_TEST_SUITE_P(
    Each, InvalidUtf8Test,
    ::testing::Values(
        BytesCase{"stray_continuation", "\x80", kOne}, BytesCase{"ff", "\xFF", kOne},
        BytesCase{"truncated_two_byte", "\xC5", kOne},
        BytesCase{"truncated_three_byte", "\xE2\x82", kOne},
        BytesCase{"overlong_slash", "\xC0\xAF", std::string("x") + kFffd + kFffd + "y"},
        BytesCase{"surrogate", "\xED\xA0\x80", std::string("x") + kFffd + kFffd + kFffd + "y"},
        BytesCase{"beyond_unicode", "\xF4\x90\x80\x80",
                  std::string("x") + kFffd + kFffd + kFffd + kFffd + "y"},
        BytesCase{"valid_between_bad", "\xFF\xC5\xBE\xFF",
                  std::string("x") + kFffd + "ž" + kFffd + "y"}),
    czt_test::CaseName());

struct CharsetCase {
  const char* name;
  std::string content_type;
  bool windows_1250;  // the page's bytes are in windows-1250, else in UTF-8
};

class CharsetTest : public HostileWindowTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(CharsetTest, PageIsReadByTheHeaderOrElseAsUtf8) {
  const std::string html = GetParam().windows_1250
                               ? "<table><tr><th>p\xE1"
                                 "d</th><th>jednotn\xE9 \xE8\xEDslo</th></tr><tr><td>1. p\xE1"
                                 "d</td><td>\x9E"
                                 "ena</td>"
                                 "</tr><tr><td>2. p\xE1"
                                 "d</td><td>-</td></tr></table>"
                               : "<table><tr><th>pád</th><th>jednotné číslo</th></tr><tr><td>1. "
                                 "pád</td><td>žena</td></tr>"
                                 "<tr><td>2. pád</td><td>-</td></tr></table>";
  server->set_default(respond(200, "OK", {{"Content-Type", GetParam().content_type}}, html));
  look_up("žena");

  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  ASSERT_EQ(window->grid().cells().size(), 9u);
  EXPECT_EQ(cell_texts()[1], "jednotné číslo(単数)");
  EXPECT_EQ(cell_texts()[4], "žena");
  expect_window_still_works();
}

INSTANTIATE_TEST_SUITE_P(
    Each, CharsetTest,
    ::testing::Values(CharsetCase{"unknown", "text/html; charset=x-no-such-charset", false},
                      CharsetCase{"empty", "text/html; charset=", false},
                      CharsetCase{"toolkit_syntax", "text/html; charset=\"[exec] $x {\"", false},
                      CharsetCase{"none_at_all", "application/octet-stream", false},
                      CharsetCase{"windows_1250", "text/html; charset=windows-1250", true}),
    czt_test::CaseName());

// ---- big and deep pages ----

struct DeepCase {
  const char* name;
  std::string (*page)();
  size_t buttons;  // candidates offered; 0 when a table is shown
};

const std::string kDeclension = table_html({{"1. pád", "žena", "ženy"}, {"2. pád", "ženy", "žen"}});

class DeepPageTest : public HostileWindowTest, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepPageTest, EndsAsItsShapeSaysInBoundedTime) {
  serve(GetParam().page());
  const auto took = timed_look_up("žena");
  EXPECT_LT(took, std::chrono::seconds(5 * kSlowdown));
  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  if (GetParam().buttons > 0) {
    EXPECT_EQ(candidate_buttons().size(), GetParam().buttons);
    EXPECT_TRUE(window->grid().cells().empty());
  } else {
    // The grid holds whole rows, and its first texts are those the rules give.
    const size_t cells = window->grid().cells().size();
    EXPECT_EQ(cells % 3, 0u);
    EXPECT_GE(cells, 9u);
    EXPECT_LE(cells, 30u);
    auto texts = cell_texts();
    auto expected = expected_grid(GetParam().page());
    ASSERT_EQ(texts.size(), expected.size());
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(homonyms_shown());
  }
  expect_window_still_works();
}

INSTANTIATE_TEST_SUITE_P(
    AsDeepAsRead, DeepPageTest,
    ::testing::Values(
        DeepCase{"divs_around_the_table",
                 [] {
                   return page_html(repeat("<div>", kDepth - 3) + kDeclension +
                                    repeat("</div>", kDepth - 3));
                 },
                 0},
        DeepCase{"unclosed_inline_elements",
                 [] { return page_html(repeat("<span><b>", (kDepth - 3) / 2) + kDeclension); }, 0},
        DeepCase{
            "tables_nested_in_cells",
            [] { return page_html(repeat("<table><tr><td>", (kDepth - 3) / 3) + kDeclension); }, 0},
        DeepCase{"tables_nested_in_tables",
                 [] { return page_html(repeat("<table>", kDepth - 3) + kDeclension); }, 0},
        DeepCase{"nested_screens_with_one_link",
                 [] {
                   return page_html(repeat("<div class=\"screen\">", kDepth - 1) +
                                    "<a href=\"/?id=1\">jet</a>");
                 },
                 1}),
    czt_test::CaseName());

struct FailingPageCase {
  const char* name;
  std::string (*page)();
  const char* sentence;  // what the error dialog says after its prefix
};

class FailingPageTest : public HostileWindowTest,
                        public ::testing::WithParamInterface<FailingPageCase> {};

// Past the reader's bounds the lookup fails at once with a dialog that says why,
// and leaves the window as it was.
TEST_P(FailingPageTest, FailsPromptlyWithItsReason) {
  serve(GetParam().page());
  const auto took = timed_look_up("žena");
  EXPECT_LT(took, std::chrono::seconds(5 * kSlowdown));
  ASSERT_EQ(dialogs.size(), 1u) << shown_dialogs();
  EXPECT_EQ(dialogs[0].title, "エラー");
  EXPECT_THAT(dialogs[0].message,
              StartsWith(std::string("取得に失敗しました: ") + GetParam().sentence));
  // The page's bound, which the reader found itself, is told in Japanese.
  EXPECT_THAT(dialogs[0].shown, HasSubstr("\n詳細：ページ"));
  EXPECT_TRUE(window->grid().cells().empty());
  expect_window_still_works();
}

constexpr const char* kTooDeep = "ページの入れ子が深すぎます。";
constexpr const char* kTooLarge = "応答が大きすぎます。";

INSTANTIATE_TEST_SUITE_P(
    Each, FailingPageTest,
    ::testing::Values(
        FailingPageCase{"divs_around_the_table_100000_deep",
                        [] {
                          return page_html(repeat("<div>", 100000) + kDeclension +
                                           repeat("</div>", 100000));
                        },
                        kTooDeep},
        FailingPageCase{"unclosed_inline_elements_100000_deep",
                        [] { return page_html(repeat("<span><b>", 50000) + kDeclension); },
                        kTooDeep},
        FailingPageCase{"tables_nested_in_cells_100000_deep",
                        [] { return page_html(repeat("<table><tr><td>", 100000) + kDeclension); },
                        kTooDeep},
        FailingPageCase{
            "bold_then_stray_end_tags_80000",
            [] { return page_html(repeat("<b>", 80000) + repeat("</i>", 80000) + kDeclension); },
            kTooDeep},
        FailingPageCase{"one_tag_with_80000_attributes",
                        [] {
                          std::string tag = "<p";
                          for (int i = 0; i < 80000; ++i) tag += " a" + std::to_string(i);
                          return page_html(tag + ">x</p>" + kDeclension);
                        },
                        kTooLarge},
        FailingPageCase{
            "tiny_elements_past_the_node_bound",
            [] { return page_html(repeat("<p>x", reader::kMaxDocumentItems / 2) + kDeclension); },
            kTooLarge}),
    czt_test::CaseName());

TEST_F(HostileWindowTest, LinksNestedInLinksFindNothing) {
  // Each link's text holds all the links inside it and 300,000 nodes at the bottom;
  // the page is given up on as having no candidates instead of building gigabytes of
  // labels.
  std::string html;
  for (int i = 0; i < kDepth / 2 - 2; ++i)
    html += "<span><a href=\"/?id=" + std::to_string(i) + "\">j";
  serve(page_html(html + repeat("<b>j</b>", 150000)));
  EXPECT_LT(timed_look_up("jet"), std::chrono::seconds(5 * kSlowdown));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  EXPECT_EQ(dialogs[0].message, "変化表が見つかりませんでした。");
  EXPECT_FALSE(homonyms_shown());
  expect_window_still_works();
}

// ---- shapes that once froze the window: time grows with the page ----

class ShapeGrowthTest : public HostileWindowTest,
                        public ::testing::WithParamInterface<HostileShape> {
 protected:
  // The fastest of two lookups of the shape at `bytes`, each ending as the shape says.
  Clock::duration best_lookup(size_t bytes) {
    const HostileShape& shape = GetParam();
    serve(page_html(shape.body(bytes)));
    Clock::duration best = Clock::duration::max();
    for (int i = 0; i < 2; ++i) {
      best = std::min(best, timed_look_up(shape.word(bytes)));
      EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
      if (shape.offers_candidates) {
        EXPECT_EQ(candidate_buttons().size(), reader::kMaxCandidates);
      } else {
        EXPECT_GE(window->grid().cells().size(), 6u);
        for (const std::string& cell : window->grid().cells())
          EXPECT_LE(static_cast<size_t>(count_chars(cell_text(cell))), view::kMaxCellChars + 1);
      }
    }
    return best;
  }
};

// Twice the page may take at most 2.5 times as long (a quadratic step takes four
// times), with room for a busy machine; and never long in absolute terms.
TEST_P(ShapeGrowthTest, TwiceThePageTakesAboutTwiceTheTime) {
  const auto small = best_lookup(256 * 1024);
  const auto large = best_lookup(512 * 1024);
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  EXPECT_LT(large, std::chrono::seconds(5 * kSlowdown)) << ms(large) << " ms";
  EXPECT_LE(large, small * 5 / 2 + std::chrono::milliseconds(150 * kSlowdown))
      << ms(small) << " ms, then " << ms(large) << " ms";
  expect_window_still_works();
}

INSTANTIATE_TEST_SUITE_P(Each, ShapeGrowthTest, ::testing::ValuesIn(hostile_shapes()),
                         czt_test::CaseName());

TEST_F(HostileWindowTest, TenThousandTablesShowTheBestOne) {
  std::string body;
  for (int i = 0; i < 10000; ++i)
    body += i == 7777
                ? table_html({{"1. pád", "best", "x"}, {"2. pád", "y", "z"}, {"3. pád", "-", "-"}})
                : kDeclension;
  serve(page_html(body));
  EXPECT_LT(timed_look_up("best"), std::chrono::seconds(5 * kSlowdown));
  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  ASSERT_EQ(window->grid().cells().size(), 12u);
  EXPECT_EQ(cell_texts()[4], "best");
  EXPECT_THAT(tag_ranges(window->grid().cells()[4], "queryhl"), ElementsAre("1.0", "1.4"));
  expect_window_still_works();
}

TEST_F(HostileWindowTest, FiveThousandCandidateLinksOfferTheFirstHundredAndTheLastOneWorks) {
  std::string links;
  for (int i = 1; i <= 5000; ++i)
    links += "<li><a href=\"/?id=" + std::to_string(i) + "&amp;dotaz=jet\">jet<sup>" +
             std::to_string(i) + "</sup></a></li>\n";
  const std::string word_page = page_html("<div id=\"dalsiz\"><ul>" + links + "</ul></div>");
  server->set_default([&](const ReceivedRequest& req) {
    if (req.query.starts_with("slovo=")) return html_page(word_page);
    return html_page(
        page_html(table_html({{"1. pád", "jet", req.query}, {"2. pád", "-", "-"}}), "jet"));
  });
  EXPECT_LT(timed_look_up("jet"), std::chrono::seconds(5 * kSlowdown));

  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  const auto buttons = candidate_buttons();
  ASSERT_EQ(buttons.size(), reader::kMaxCandidates);
  EXPECT_EQ(tk->call({buttons.front(), "cget", "-text"}), "jet1");
  EXPECT_EQ(tk->call({buttons.back(), "cget", "-text"}), "jet100");
  // The last button lies far right of the window's edge: invoke it as its key would.
  tk->call({buttons.back(), "invoke"});
  tk->update();
  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  EXPECT_EQ(server->request_targets().back(), "/?id=100&dotaz=jet&ascii=0");
  ASSERT_EQ(window->grid().cells().size(), 9u);
  EXPECT_EQ(cell_texts()[5], "id=100&dotaz=jet&ascii=0");
  EXPECT_EQ(lemma(), "原形（分綴）：jet");
  EXPECT_FALSE(homonyms_shown());
  EXPECT_TRUE(tk->call_list({"winfo", "children", app::Widgets::kHomonymFrame}).empty());
  expect_window_still_works();
}

TEST_F(HostileWindowTest, CandidateIdIsEncodedAsOneQueryValue) {
  // The link's id decodes to "1&slovo=hack#frag"; sent as it stands it would change
  // the request's keys and drop dotaz.
  const std::string word_page = page_html(
      "<div id=\"dalsiz\"><a href=\"/?id=1%26slovo%3Dhack%23frag&amp;dotaz=jet\">jet</a>"
      "<a href=\"/?id=a+b%2Fc~d\">jet</a></div>");
  server->set_default([&](const ReceivedRequest& req) {
    if (req.query.starts_with("slovo=")) return html_page(word_page);
    return html_page(page_html(table_html({{"1. pád", "jet", "-"}, {"2. pád", "-", "-"}}), "jet"));
  });
  for (size_t pick : {0u, 1u}) {
    look_up("jet");
    const auto buttons = candidate_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    click(buttons[pick]);
    EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  }
  const auto targets = server->request_targets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[1], "/?id=1%26slovo%3Dhack%23frag&dotaz=jet&ascii=0");
  EXPECT_EQ(targets[3], "/?id=a%20b/c~d&dotaz=&ascii=0");
  expect_window_still_works();
}

TEST_F(HostileWindowTest, WindowStaysWithinTheScreenWhateverItsContent) {
  // A row of candidates far wider than any screen: X cannot draw widgets past 32767
  // pixels, so the window must not grow with the row.
  std::string links;
  for (int i = 1; i <= 3000; ++i)
    links += "<a href=\"/?id=" + std::to_string(i) + "\">" + repeat("kandidát", 8) +
             std::to_string(i) + "</a>";
  serve(page_html("<div id=\"dalsiz\">" + links + "</div>"));
  look_up("x");
  ASSERT_EQ(candidate_buttons().size(), reader::kMaxCandidates);
  tk->update();
  EXPECT_GT(std::stoi(tk->call({"winfo", "reqwidth", app::Widgets::kHomonymFrame})), 32767);
  EXPECT_LE(std::stoi(tk->call({"winfo", "width", "."})),
            std::stoi(tk->call({"winfo", "screenwidth", "."})));
  EXPECT_LE(std::stoi(tk->call({"winfo", "height", "."})),
            std::stoi(tk->call({"winfo", "screenheight", "."})));
  expect_window_still_works();
}

TEST_F(HostileWindowTest, SevenMegabytePageWithAOneMegabyteCellRendersWithinTenSeconds) {
  // 1 MB of Czech words with the looked-up word now and then, in one cell of the table;
  // the rest of the 7 MB (just under the body cap) is ordinary page text around it.
  const std::string words[] = {"žena ",       "slovo ", "jednotné číslo ",
                               "přechodník ", "kočka ", "pes "};
  std::string big;
  for (size_t i = 0; big.size() < (1u << 20); ++i)
    big += i % 97 == 0 ? std::string("žena ") : words[1 + i % 5];
  std::string filler;
  for (int i = 0; filler.size() < (6u << 20); ++i)
    filler += "<p>Odstavec " + std::to_string(i) + " s textem, který nic neznamená.</p>\n";
  const size_t middle = filler.find('\n', filler.size() / 2) + 1;
  const std::string body = page_html(
      filler.substr(0, middle) + table_html({{"1. pád", "žena", big}, {"2. pád", "ženy", "žen"}}) +
      filler.substr(middle));
  ASSERT_GE(body.size(), 7u << 20);
  ASSERT_LE(body.size(), reader::kMaxBodyBytes);
  serve(body);

  const auto took = timed_look_up("žena");
  EXPECT_LT(took, std::chrono::seconds(10 * kSlowdown))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  EXPECT_TRUE(dialogs.empty()) << shown_dialogs();
  ASSERT_EQ(window->grid().cells().size(), 9u);
  const std::string big_cell = window->grid().cells()[5];
  EXPECT_EQ(cell_text(big_cell),
            table::shorten_cell_text(table::convert_cz_terms(table::normalize_spaces(big)),
                                     view::kMaxCellChars));
  EXPECT_EQ(czt_test::count_chars(cell_text(big_cell)), static_cast<int>(view::kMaxCellChars) + 1);
  EXPECT_EQ(tag_ranges(big_cell, "queryhl").size(),
            2 * table::highlight_ranges(cell_text(big_cell), table::prepare_query("žena")).size());
  EXPECT_EQ(tk->call({big_cell, "cget", "-state"}), "disabled");
  // Hundreds of lines at the column's width: the cell is made no taller than the cap,
  // so the scrolled table stays within what X can place.
  EXPECT_EQ(std::stoi(tk->call({big_cell, "cget", "-height"})), view::kMaxCellLines);
  EXPECT_EQ(lemma(), "原形（分綴）：že-na");
  expect_window_still_works();
}

}  // namespace
}  // namespace czt_test
