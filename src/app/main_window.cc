#include "app/main_window.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "app/busy_cursor.h"
#include "app/dialogs.h"
#include "app/display_scaling.h"
#include "app/failure_text.h"
#include "app/window_keys.h"
#include "app/lemma_line.h"
#include "text/white_space.h"

namespace app {
namespace {

constexpr const char* kErrorPrefix = "取得に失敗しました: ";
constexpr const char* kNothingFoundTitle = "検索結果";
constexpr const char* kNothingFoundText = "変化表が見つかりませんでした。";

void create_font(tk::Interp& tk, const char* name, std::vector<tk::Arg> options) {
  for (const auto& n : tk.call_list({"font", "names"}))
    if (n == name) return;
  std::vector<tk::Arg> words{"font", "create", name};
  words.insert(words.end(), options.begin(), options.end());
  tk.call(words);
}

}  // namespace

MainWindow::MainWindow(tk::Interp& tk, reader::Site site, std::filesystem::path dictionary_folder)
    : grid_(tk, Widgets::table_frame),
      sizer_(tk, Widgets::sizer_frame, grid_),
      selection_(tk, grid_, kStatusVar),
      watch_(tk, Widgets::btn_clipboard, Widgets::entry),
      zoom_(tk, {view::kCellFont, kLemmaFont}),
      tooltip_(tk, Widgets::tooltip),
      tk_(tk),
      site_reader_(std::move(site)),
      suggestions_(tk, Widgets::suggestion_frame, [this](const std::string& word) { look_up(word); }),
      suggester_(std::move(dictionary_folder)) {
  grid_.set_sizer_bar_builder([this] { sizer_.build_sizer_bar(); });
  grid_.set_cell_hook([this](const std::string& cell) { selection_.setup_cell(cell); });
  sizer_.set_grip_hook([this](const std::string& grip) { tooltip_.attach(grip, kSizerTooltip); });
  tk_.define("::czt::get_declension", [this](const std::vector<std::string>&) { get_declension(); });
  apply_display_scaling(tk_);  // before the first font or widget
  build_widgets();
}

void MainWindow::build_widgets() {
  using W = Widgets;
  create_font(tk_, kFont, {"-family", "Arial", "-size", 18, "-weight", "bold"});
  view::create_cell_font(tk_);
  create_font(tk_, kLemmaFont, {"-family", "Arial", "-size", view::kBaseTextSize, "-weight", "bold"});
  tk_.set_var(kLemmaVar, "");
  tk_.set_var(kStatusVar, "");

  tk_.call({"wm", "title", W::root, "チェコ語変化表"});
  // The window grows with its content, and a page may offer thousands of candidates in
  // one row or a cell of a million characters. X cannot make a pixmap wider or taller
  // than 32767 pixels, and Tk draws a label through one as wide as the label: a window
  // past that size ends the program with an X error. Held within the screen, the window
  // cuts such content off at its edge instead.
  const int screen_w = std::stoi(tk_.call({"winfo", "screenwidth", W::root}));
  const int screen_h = std::stoi(tk_.call({"winfo", "screenheight", W::root}));
  tk_.call({"wm", "maxsize", W::root, std::min(screen_w, 32767), std::min(screen_h, 32767)});
  tk_.call({"frame", W::top});
  tk_.call({"pack", W::top, "-fill", "x", "-pady", 5});
  tk_.call({"label", W::word_label, "-text", "単語:", "-font", kFont});
  tk_.call({"pack", W::word_label, "-side", "left"});
  tk_.call({"entry", W::entry, "-width", 20, "-font", kFont});
  tk_.call({"pack", W::entry, "-side", "left", "-padx", 5});
  tk_.call({"button", W::fetch_button, "-text", "取得", "-font", kFont, "-command", "::czt::get_declension"});
  tk_.call({"pack", W::fetch_button, "-side", "left", "-padx", tk::Arg{5, 0}});
  tk_.call({"button", W::btn_clipboard, "-text", "クリップボード：OFF", "-font", tk::Arg{"Arial", 14},
            "-background", "lightgray", "-command", "::czt::toggle_clipboard"});
  tk_.call({"pack", W::btn_clipboard, "-side", "left", "-padx", 10});

  tk_.call({"frame", W::container});
  tk_.call({"pack", W::container, "-fill", "both", "-expand", 1, "-padx", 10, "-pady", 10});
  tk_.call({"label", W::lemma_label, "-textvariable", kLemmaVar, "-font", kLemmaFont});
  tk_.call({"pack", W::lemma_label, "-anchor", "w", "-padx", 10, "-pady", tk::Arg{0, 4}});
  tk_.call({"frame", W::homonym_frame});
  tk_.call({"frame", W::suggestion_frame});
  tk_.call({"frame", W::sizer_frame});
  tk_.call({"pack", W::sizer_frame, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 4}});
  tk_.call({"frame", W::table_frame});
  tk_.call({"pack", W::table_frame, "-fill", "both", "-expand", 1});

  tk_.call({"label", W::status, "-textvariable", kStatusVar, "-anchor", "w"});
  tk_.call({"pack", W::status, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 8}});

  // Bound on the main window only: each key press reaches it once, wherever the focus is.
  tk_.call({"bind", W::root, "<Return>", "::czt::get_declension"});
  selection_.bind_copy_key();
  bind_window_keys(tk_, W::root, W::entry, zoom_);
  tooltip_.attach(W::btn_clipboard, kClipboardTooltip);
}

void MainWindow::set_lemma_line(std::string_view base_form) { tk_.set_var(kLemmaVar, lemma_line(base_form)); }

// Every table is drawn with the word of the last lookup highlighted; the lemma line
// falls back to `fallback_base_form` (a candidate's label) when the page names none.
void MainWindow::show_table(const reader::FoundTable& table, std::string_view fallback_base_form) {
  grid_.render_table(view::build_display_model(table.rows, original_query_word_));
  set_lemma_line(!table.base_form.empty() ? std::string_view(table.base_form) : fallback_base_form);
}

void MainWindow::get_declension() {
  std::string word(text::trim_white_space(tk_.call({Widgets::entry, "get"})));
  if (word.empty()) {
    show_warning(tk_, "入力エラー", "単語を入力してください。");
    return;
  }
  original_query_word_ = word;
  try {
    BusyCursor busy(tk_, Widgets::root);
    const reader::PageResult result = site_reader_.look_up(word);
    if (const auto* table = std::get_if<reader::FoundTable>(&result)) {
      show_table(*table, "");
      clear_homonyms();
      suggestions_.clear();
      return;
    }
    if (const auto* candidates = std::get_if<std::vector<reader::HomonymCandidate>>(&result)) {
      suggestions_.clear();
      show_homonyms(*candidates);
      return;
    }
    busy.release();
    show_info(tk_, kNothingFoundTitle, kNothingFoundText);
    grid_.clear_table_frame();
    tk_.set_var(kLemmaVar, "");
    clear_homonyms();
    suggestions_.clear();
    offer_words_meant(word);
  } catch (const std::exception& e) {
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
    suggestions_.clear();
  }
}

void MainWindow::look_up(const std::string& word) {
  tk_.call({Widgets::entry, "delete", 0, "end"});
  tk_.call({Widgets::entry, "insert", 0, word});
  get_declension();
}

void MainWindow::offer_words_meant(const std::string& word) {
  // The words are a help beside the lookup's outcome, which has been shown: a failure
  // here leaves the user where a missing dictionary would.
  try {
    // The first call reads the dictionary (a few tenths of a second): show the wait.
    std::optional<BusyCursor> busy;
    if (!suggester_.dictionary_loaded()) busy.emplace(tk_, Widgets::root);
    std::vector<std::string> words = suggester_.words_meant(word);
    busy.reset();
    if (!words.empty()) suggestions_.show(words);
  } catch (const std::exception&) {
    suggestions_.clear();
  }
}

void MainWindow::clear_homonyms() {
  // Removing the block never fails an action: each step's failure is ignored.
  try {
    for (const std::string& child : tk_.call_list({"winfo", "children", Widgets::homonym_frame}))
      tk_.try_call({"destroy", child});
  } catch (...) {
    // Deliberately ignored, as each step of the removal below.
  }
  tk_.try_call({"pack", "forget", Widgets::homonym_frame});
  // The pick commands go with their buttons; a command may be the one running now,
  // which the interpreter allows.
  for (const std::string& name : pick_commands_) tk_.try_call({"rename", name, ""});
  pick_commands_.clear();
}

void MainWindow::show_homonyms(const std::vector<reader::HomonymCandidate>& items) {
  try {
    grid_.clear_table_frame();
  } catch (...) {
    // Deliberately ignored: the candidates are offered whether or not the old grid
    // could be emptied.
  }
  clear_homonyms();
  const std::string frame = Widgets::homonym_frame;
  tk_.call({"pack", frame, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 6}});
  tk_.call({"label", frame + ".heading", "-text", "同音異義語選択：", "-font", tk::Arg{"Arial", 16, "bold"}});
  tk_.call({"pack", frame + ".heading", "-anchor", "w"});
  const std::string row = frame + ".row";
  tk_.call({"frame", row});
  tk_.call({"pack", row, "-anchor", "w", "-pady", tk::Arg{4, 0}});
  // Each button is packed after the one before it: a plain pack walks the row's whole
  // packing list to find its end, which makes a long row quadratic to build.
  std::string previous;
  for (size_t i = 0; i < items.size() && i < reader::kMaxCandidates; ++i) {
    const reader::HomonymCandidate& c = items[i];
    std::string command = "::czt::pick" + std::to_string(i);
    tk_.define(command, [this, c](const std::vector<std::string>&) { pick_homonym(c); });
    pick_commands_.push_back(command);
    std::string button = row + ".b" + std::to_string(i);
    tk_.call({"button", button, "-text", c.lemma_text, "-font", tk::Arg{"Arial", 16}, "-relief", "groove",
              "-padx", 8, "-pady", 2, "-command", command});
    std::vector<tk::Arg> pack{"pack", button, "-side", "left", "-padx", tk::Arg{0, 8}, "-pady", 2};
    if (!previous.empty()) pack.insert(pack.end(), {"-after", previous});
    tk_.call(pack);
    previous = std::move(button);
  }
  tk_.try_call({"set", kLemmaVar, ""});
}

void MainWindow::pick_homonym(const reader::HomonymCandidate& candidate) {
  try {
    BusyCursor busy(tk_, Widgets::root);
    const reader::PageResult result = site_reader_.open_candidate(candidate);
    if (const auto* table = std::get_if<reader::FoundTable>(&result)) {
      show_table(*table, candidate.lemma_text);
    } else {
      busy.release();
      show_info(tk_, kNothingFoundTitle, kNothingFoundText);
    }
  } catch (const std::exception& e) {
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
  }
  clear_homonyms();
}

}  // namespace app
