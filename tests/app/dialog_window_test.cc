// The dialogs' lines as the message box shows them, on a standard (96 dpi) and a
// doubled (192 dpi) desktop: the window breaks the text itself, by the rules of
// Japanese text, so the box wraps no line of it.
#include <stdlib.h>

#include <sstream>

#include "app/dialog_lines.h"
#include "text/utf8.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct DpiCase {
  const char* name;
  const char* scale;  // the desktop's factor over 96 dpi
  double dpi;
};

class DialogLinesWindowTest : public WindowTest, public ::testing::WithParamInterface<DpiCase> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    saved_scaling_ = tk->call({"tk", "scaling"});
    setenv("CZECH_TABLES_SCALE", GetParam().scale, 1);
    rebuild_window(server->base_url());
    resolve_box_fonts();
  }
  void TearDown() override {
    unsetenv("CZECH_TABLES_SCALE");
    tk->call({"tk", "scaling", saved_scaling_});
    resolve_box_fonts();
    WindowTest::TearDown();
  }

  // The box's fonts measured anew at the present scaling, as a program started at
  // this scaling has them (the tests of this process share the toolkit's fonts).
  void resolve_box_fonts() {
    for (const char* font : {"TkCaptionFont", "TkDefaultFont"})
      tk->call(
          {"font", "configure", font, "-size", tk->call({"font", "configure", font, "-size"})});
  }

  int width_of(const SeenDialog& d, const std::string& line) {
    return std::stoi(tk->call({"font", "measure", d.message_font, "-displayof", ".", line}));
  }

  // Every line fits the box's width and none starts with a closing mark; the box
  // asks for no more lines than the text has.
  void expect_unwrapped_lines(const SeenDialog& d) {
    const std::vector<std::string> shown = lines(d.shown);
    ASSERT_FALSE(shown.empty());
    for (const std::string& line : shown) {
      EXPECT_LE(width_of(d, line), d.wrap_length) << line;
      if (!line.empty()) {
        EXPECT_FALSE(app::is_closing_mark(text::to_utf32(line).front())) << line;
      }
    }
    const int line_space =
        std::stoi(tk->call({"font", "metrics", d.message_font, "-displayof", ".", "-linespace"}));
    EXPECT_LT(d.message_height, static_cast<int>(shown.size() + 1) * line_space) << d.shown;
  }

  std::string saved_scaling_;
};

TEST_P(DialogLinesWindowTest, AnHttpErrorKeepsItsFullStopsAndItsUrl) {
  server->set_default(respond(404, "Not Found", {{"Content-Type", "text/html"}}, "<p>nic</p>"));
  look_up("velký");
  ASSERT_EQ(dialogs.size(), 1u);
  const SeenDialog& d = dialogs[0];
  ASSERT_NEAR(std::stod(tk->call({"tk", "scaling"})) * 72, GetParam().dpi, 0.5);
  EXPECT_EQ(d.wrap_length, std::stoi(tk->call({"winfo", "pixels", ".", "3i"})));
  // Unbroken, the text's first line would not fit: the box would have wrapped it.
  ASSERT_GT(width_of(d, "取得に失敗しました: サイトがページを返しませんでした。"), d.wrap_length);

  expect_unwrapped_lines(d);
  const std::vector<std::string> shown = lines(d.shown);
  EXPECT_EQ(shown.front().rfind("取得に失敗しました:", 0), 0u) << d.shown;
  EXPECT_THAT(
      d.message,
      HasSubstr("サイトがページを返しませんでした。単語を確かめてもう一度お試しください。"));

  // The URL begins a line; where it goes on over more lines, each of them ends
  // right after a "/", "?", "&" or "=".
  const std::string url = server->base_url() + "?slovo=velk%C3%BD";
  size_t first = 0;
  while (first < shown.size() && shown[first].rfind("https://", 0) != 0) ++first;
  ASSERT_LT(first, shown.size()) << d.shown;
  std::string pieced;
  for (size_t i = first; i < shown.size() && pieced.size() < url.size(); ++i) {
    if (!pieced.empty()) {
      EXPECT_NE(std::string("/?&=").find(pieced.back()), std::string::npos) << d.shown;
    }
    pieced += shown[i];
  }
  EXPECT_EQ(pieced, url) << d.shown;
}

TEST_P(DialogLinesWindowTest, InputWarningsFitToo) {
  look_up(std::string(101, 'a'));
  press_key(app::Widgets::kEntry, "Escape");
  press_key(app::Widgets::kEntry, "Return");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].message, "単語が長すぎます。100 文字までにしてください。");
  EXPECT_EQ(dialogs[1].message, "単語を入力してください。");
  for (const SeenDialog& d : dialogs) expect_unwrapped_lines(d);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DialogLinesWindowTest,
                         ::testing::Values(DpiCase{"standard_96_dpi", "1", 96},
                                           DpiCase{"doubled_192_dpi", "2", 192}),
                         CaseName());

}  // namespace
}  // namespace czt_test
