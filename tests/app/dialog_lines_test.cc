// A dialog's lines: where they break, measured by a stand-in for the box's font in
// which a wide (Japanese) character is two units wide and any other one unit.
#include "app/dialog_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/failure_text.h"
#include "reader/fetch_error.h"
#include "test_helpers.h"
#include "text/utf8.h"

namespace app {
namespace {

int units(std::string_view line) {
  int width = 0;
  for (char32_t c : text::to_utf32(line)) width += c >= 0x2E80 ? 2 : 1;
  return width;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  if (!text.empty() && text.back() == '\n') out.emplace_back();
  return out;
}

struct BreakCase {
  const char* name;
  std::string text;
  int width;
  std::string broken;
};

class BreakDialogLinesTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakDialogLinesTest, BreaksWhereJapaneseTextAndUrlsAllow) {
  const BreakCase& c = GetParam();
  EXPECT_EQ(break_dialog_lines(c.text, c.width, units), c.broken);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BreakDialogLinesTest,
    ::testing::Values(
        BreakCase{"fits", "短い文です。", 100, "短い文です。"},
        BreakCase{"between_any_two_japanese_characters", "あいうえおかきく", 10,
                  "あいうえお\nかきく"},
        // A closing mark takes the character before it to the next line.
        BreakCase{"full_stop_never_starts_a_line", "あいうえお。かきく", 10,
                  "あいうえ\nお。かきく"},
        BreakCase{"comma_never_starts_a_line", "あいうえお、かきく", 10, "あいうえ\nお、かきく"},
        BreakCase{"closing_bracket_never_starts_a_line", "あいう「えお」かき", 10,
                  "あいう「え\nお」かき"},
        BreakCase{"closing_paren_never_starts_a_line", "あいうえお）かき", 10,
                  "あいうえ\nお）かき"},
        BreakCase{"middle_dot_never_starts_a_line", "あいうえお・かき", 10, "あいうえ\nお・かき"},
        BreakCase{"small_kana_never_starts_a_line", "あいうえきょうか", 10, "あいうえ\nきょうか"},
        BreakCase{"two_closing_marks_in_a_row", "あいうえお」。か", 10, "あいうえ\nお」。か"},
        // An opening mark goes along with what follows it.
        BreakCase{"opening_bracket_never_ends_a_line", "あいうえ「か」", 10, "あいうえ\n「か」"},
        BreakCase{"latin_words_break_at_spaces", "HTTP 404 Not Found, URL", 10,
                  "HTTP 404\nNot Found,\nURL"},
        BreakCase{"japanese_then_latin", "詳細：HTTP 404", 8, "詳細：\nHTTP 404"},
        BreakCase{"spaces_at_the_break_dropped", "aaa   bbb", 4, "aaa\nbbb"},
        BreakCase{"own_line_breaks_and_empty_lines_stay", "一行目\n\n三行目\n", 100,
                  "一行目\n\n三行目\n"},
        // A URL that fits on a line of its own is not broken.
        BreakCase{"url_moves_to_a_line_of_its_own", "詳細：URL: https://a.cz/?slovo=x", 30,
                  "詳細：URL:\nhttps://a.cz/?slovo=x"},
        BreakCase{"url_stays_where_it_fits", "URL: https://a.cz/?slovo=x", 30,
                  "URL: https://a.cz/?slovo=x"},
        BreakCase{"text_goes_on_after_a_url", "https://a.cz/ と b", 20, "https://a.cz/ と b"},
        // A URL wider than a line breaks only after / ? & =.
        BreakCase{"long_url_breaks_after_its_separators",
                  "URL: https://prirucka.ujc.cas.cz/?slovo=voda&x=1", 30,
                  "URL:\nhttps://prirucka.ujc.cas.cz/?\nslovo=voda&x=1"},
        BreakCase{"never_inside_the_scheme", "https://a.cz/b", 10, "https://\na.cz/b"},
        BreakCase{"url_in_japanese_text", "ページhttps://a.cz/b/c/dです", 16,
                  "ページ\nhttps://a.cz/b/\nc/dです"},
        // A piece wider than any line is cut where the width runs out.
        BreakCase{"url_part_wider_than_a_line", "https://a.cz/?slovo=" + std::string(40, 'a'), 20,
                  "https://a.cz/?slovo=\n" + std::string(20, 'a') + "\n" + std::string(20, 'a')},
        BreakCase{"encoded_characters_stay_whole", "https://a.cz/?slovo=%C5%BE%C5%BE%C5%BE", 16,
                  "https://a.cz/?\nslovo=\n%C5%BE%C5%BE%C5\n%BE"},
        BreakCase{"cut_word_moved_back_before_a_closing_mark", "abcdefghij,", 10, "abcdefghi\nj,"},
        BreakCase{"character_wider_than_the_line_stands_alone", "あい", 1, "あ\nい"},
        BreakCase{"empty", "", 10, ""}),
    czt_test::CaseName());

// The failure texts the dialogs show, at every width a box may have: every line
// fits, none starts with a closing mark (but within the URL) or ends with an
// opening one, nothing but line breaks (and spaces at them) is added or lost, and
// the URL is broken only after its separators.
TEST(BreakDialogLinesTest, FailureTextsKeepEveryRuleAtEveryWidth) {
  const std::string url = "https://prirucka.ujc.cas.cz/?slovo=%C5%BEena&sekce=1";
  const std::vector<std::string> texts = {
      "取得に失敗しました: " + failure_text(reader::FetchError(
                                   reader::FetchFailure::kHttpClientError,
                                   "HTTP 404 Not Found, URL: " + url, 404, "Not Found", url)),
      "取得に失敗しました: " +
          failure_text(reader::FetchError(reader::FetchFailure::kTimeLimit, "Operation timed out")),
      "必要なモジュールが見つかりません: " +
          startup_failure_text(
              reader::FetchError(reader::FetchFailure::kClientSetup, "libcurl cannot start")) +
          "\n\n次を実行してください:\nsudo apt-get install libcurl4 libxml2",
  };
  auto without_spaces = [](std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
    return s;
  };
  for (const std::string& text : texts) {
    for (int width = 30; width <= 90; ++width) {
      SCOPED_TRACE("width " + std::to_string(width) + ": " + text);
      const std::string broken = break_dialog_lines(text, width, units);
      EXPECT_EQ(without_spaces(broken), without_spaces(text));
      for (const std::string& line : lines(broken)) {
        EXPECT_LE(units(line), width) << line;
        if (line.empty()) continue;
        const std::u32string chars = text::to_utf32(line);
        // Inside the URL only its own rule holds: a line may start with "%" there.
        if (url.find(line) == std::string::npos) {
          EXPECT_FALSE(is_closing_mark(chars.front())) << line;
        }
        EXPECT_FALSE(is_opening_mark(chars.back())) << line;
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
      }
      const size_t at = text.find("https://");
      if (at == std::string::npos) continue;
      const size_t start = broken.find("https://");
      ASSERT_NE(start, std::string::npos);
      std::string shown_url;
      for (size_t i = start; shown_url.size() < url.size() && i < broken.size(); ++i) {
        if (broken[i] == '\n') {
          EXPECT_THAT("/?&=", ::testing::HasSubstr(std::string(1, broken[i - 1]))) << broken;
          continue;
        }
        shown_url += broken[i];
      }
      EXPECT_EQ(shown_url, url);
    }
  }
}

}  // namespace
}  // namespace app
