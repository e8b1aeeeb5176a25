// The main window's fixed widgets and the lines over the table: fonts, the widget
// tree, the bindings that reach the window's own commands, and how the lemma line,
// the which-form line, the model line, the meaning line and the pronunciation line
// show or go.
#include <algorithm>

#include "app/lemma_line.h"
#include "app/main_window.h"
#include "app/notebook_texts.h"
#include "app/window_keys.h"
#include "view/text_width.h"
#include "view/ui_font.h"

namespace app {
namespace {

constexpr const char* kNotebookTooltip = "単語帳と検索の履歴を開きます（Ctrl+B）";
constexpr const char* kSpeakTooltip = "単語を発音します（Ctrl+P）";

void create_font(tk::Interp& tk, const char* name, std::vector<tk::Arg> options) {
  for (const auto& n : tk.call_list({"font", "names"}))
    if (n == name) return;
  std::vector<tk::Arg> words{"font", "create", name};
  words.insert(words.end(), options.begin(), options.end());
  tk.call(words);
}

}  // namespace

void MainWindow::build_widgets() {
  using W = Widgets;
  create_font(tk_, kFont, {"-family", view::ui_font_family(tk_), "-size", 18, "-weight", "bold"});
  view::create_cell_font(tk_);
  create_font(
      tk_, kLemmaFont,
      {"-family", view::ui_font_family(tk_), "-size", view::kBaseTextSize, "-weight", "bold"});
  tk_.set_var(kLemmaVar, "");
  tk_.set_var(kStatusVar, "");
  tk_.set_var(kFormVar, "");
  tk_.set_var(kModelVar, "");
  tk_.set_var(kMeaningVar, "");
  tk_.set_var(kPronunciationVar, "");

  tk_.call({"wm", "title", W::kRoot, "チェコ語変化表"});
  // The window grows with its content, and a page may offer thousands of candidates in
  // one row or a cell of a million characters. X cannot make a pixmap wider or taller
  // than 32767 pixels, and Tk draws a label through one as wide as the label: a window
  // past that size ends the program with an X error. Held within the screen, the window
  // cuts such content off at its edge instead.
  const int screen_w = std::stoi(tk_.call({"winfo", "screenwidth", W::kRoot}));
  const int screen_h = std::stoi(tk_.call({"winfo", "screenheight", W::kRoot}));
  tk_.call({"wm", "maxsize", W::kRoot, std::min(screen_w, 32767), std::min(screen_h, 32767)});
  tk_.call({"frame", W::kTop});
  tk_.call({"pack", W::kTop, "-fill", "x", "-pady", 5});
  tk_.call({"label", W::kWordLabel, "-text", "単語:", "-font", kFont});
  tk_.call({"pack", W::kWordLabel, "-side", "left"});
  tk_.call({"entry", W::kEntry, "-width", 20, "-font", kFont});
  tk_.call({"pack", W::kEntry, "-side", "left", "-padx", 5});
  tk_.call(
      {"button", W::kFetchButton, "-text", "取得", "-font", kFont, "-command", kLookUpCommand});
  tk_.call({"pack", W::kFetchButton, "-side", "left", "-padx", tk::Arg{5, 0}});
  // The buttons whose text changes keep one width: the buttons beside them stay put.
  const tk::Arg button_font{view::ui_font_family(tk_), 14};
  tk_.call({"button", W::kClipboardButton, "-text", clipboard::kButtonOffText, "-font", button_font,
            "-background", "lightgray", "-command", "::czt::toggle_clipboard", "-width",
            view::width_for_texts(tk_, button_font,
                                  {clipboard::kButtonOffText, clipboard::kButtonOnText})});
  tk_.call({"pack", W::kClipboardButton, "-side", "left", "-padx", 10});
  tk_.define(kSaveEntryCommand, [this](const std::vector<std::string>&) { save_shown_entry(); });
  tk_.define(kOpenNotebookCommand, [this](const std::vector<std::string>&) { open_notebook(); });
  tk_.call({"button", W::kSaveButton, "-text", kSaveLabel, "-font", button_font, "-command",
            kSaveEntryCommand, "-width",
            view::width_for_texts(tk_, button_font, {kSaveLabel, kSavedLabel})});
  tk_.call({"pack", W::kSaveButton, "-side", "left", "-padx", tk::Arg{0, 5}});
  tk_.call({"button", W::kNotebookButton, "-text", "単語帳", "-font",
            tk::Arg{view::ui_font_family(tk_), 14}, "-command", kOpenNotebookCommand});
  tk_.call({"pack", W::kNotebookButton, "-side", "left"});

  tk_.call({"frame", W::kContainer});
  tk_.call({"pack", W::kContainer, "-fill", "both", "-expand", 1, "-padx", 10, "-pady", 10});
  tk_.call({"label", W::kLemmaLabel, "-textvariable", kLemmaVar, "-font", kLemmaFont});
  tk_.call({"pack", W::kLemmaLabel, "-anchor", "w", "-padx", 10, "-pady", tk::Arg{0, 4}});
  // Beside the lemma line rather than in it, so the line keeps its own rule; placed,
  // so that the lines packed under the lemma line keep their places.
  tk_.set_var(kCountVar, "");
  tk_.call({"label", W::kCountLabel, "-textvariable", kCountVar, "-font",
            tk::Arg{view::ui_font_family(tk_), 12}, "-foreground", "gray40"});
  tk_.call({"label", W::kFormLabel, "-textvariable", kFormVar, "-font", view::kCellFont});
  tk_.call({"label", W::kModelLabel, "-textvariable", kModelVar, "-font", view::kCellFont});
  tk_.call({"label", W::kMeaningLabel, "-textvariable", kMeaningVar, "-font", view::kCellFont,
            "-justify", "left"});
  tk_.call({"frame", W::kPronunciationFrame});
  tk_.define(kSpeakCommand, [this](const std::vector<std::string>&) { speak_shown_word(); });
  tk_.call({"button", W::kSpeakButton, "-text", "▶", "-font", view::kCellFont, "-padx", 4, "-pady",
            0, "-command", kSpeakCommand});
  tk_.call({"label", W::kPronunciationLabel, "-textvariable", kPronunciationVar, "-font",
            view::kCellFont});
  // A build without speech shows the line without its button.
  if (WordVoice::can_speak())
    tk_.call({"pack", W::kSpeakButton, "-side", "left", "-padx", tk::Arg{0, 6}});
  tk_.call({"pack", W::kPronunciationLabel, "-side", "left"});
  tk_.call({"frame", W::kHomonymFrame});
  tk_.call({"frame", W::kSuggestionFrame});
  // The table area takes the room the table asks for, or what the window has left,
  // and scrolls; what the window has beyond it stays below, empty.
  table_area_.build();
  tk_.call({"pack", W::kTableArea, "-fill", "both"});
  tk_.call({"frame", W::kSizerFrame});
  tk_.call({"pack", W::kSizerFrame, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 4}});
  tk_.call({"frame", W::kTableFrame});
  tk_.call({"pack", W::kTableFrame, "-fill", "both", "-expand", 1});
  // Until the first lookup the table area would be an empty grey field.
  tk_.call({"label", W::kHint, "-text", kFirstStartHint, "-font", view::kCellFont, "-foreground",
            "gray40"});
  tk_.call({"grid", W::kHint, "-row", 0, "-column", 0, "-padx", 10, "-pady", 24});
  hint_shown_ = true;

  // One character wide, filling the window's width: no message, however long, asks
  // for more room, so none resizes the window (a longer one is cut at its edge).
  tk_.call({"label", W::kStatus, "-textvariable", kStatusVar, "-anchor", "w", "-width", 1});
  // Packed before the container, so that a window smaller than its content keeps it.
  tk_.call({"pack", W::kStatus, "-side", "bottom", "-before", W::kContainer, "-fill", "x", "-padx",
            10, "-pady", tk::Arg{0, 8}});

  bind_window_keys(tk_, W::kRoot, W::kEntry, zoom_);
  table_menu_.build();  // each cell gets it: with no table shown, there is nothing to copy
  tk_.define("::czt::add_to_anki",
             [this](const std::vector<std::string>&) { add_shown_to_anki(); });
  tk_.call(
      {W::kTableMenu, "add", "command", "-label", "Ankiに追加", "-command", "::czt::add_to_anki"});
  CopyAndHistoryActions actions;
  actions.copy_table = [this] { copy_table(); };
  actions.back = [this] { look_up_again(history_.back()); };
  actions.forward = [this] { look_up_again(history_.forward()); };
  actions.older_word = [this] {
    show_in_word_field(history_.older(tk_.call({Widgets::kEntry, "get"})));
  };
  actions.newer_word = [this] { show_in_word_field(history_.newer()); };
  bind_copy_and_history_keys(tk_, W::kRoot, W::kEntry, std::move(actions));
  tooltip_.attach(W::kClipboardButton, kClipboardTooltip);
  tooltip_.attach(W::kSaveButton, kSaveTooltip);
  tooltip_.attach(W::kNotebookButton, kNotebookTooltip);
  bind_notebook_keys(tk_, W::kRoot);
  bind_speech_key(tk_, W::kRoot);
  tooltip_.attach(W::kSpeakButton, kSpeakTooltip);
  warm_up_.bind_signs(W::kRoot, W::kEntry);
  watch_.set_take_hook([this] { warm_up_.expect_lookup(); });

  // Never narrower than the toolbar, whose buttons would be cut off; tall enough for
  // the toolbar, the status line and a few lines of the table.
  tk_.update_idletasks();
  const int line = std::stoi(tk_.call({"font", "metrics", view::kCellFont, "-linespace"}));
  window_size_.start(std::stoi(tk_.call({"winfo", "reqwidth", W::kTop})),
                     std::stoi(tk_.call({"winfo", "reqheight", W::kTop})) +
                         std::stoi(tk_.call({"winfo", "reqheight", W::kStatus})) + 5 * line);
}

void MainWindow::set_lemma_line(std::string_view base_form) {
  tk_.set_var(kLemmaVar, lemma_line(base_form));
  set_count_label(0);
}

void MainWindow::set_count_label(std::int64_t count) {
  const std::string text = lookup_count_text(count);
  tk_.set_var(kCountVar, text);
  if (text.empty() || tk_.get_var(kLemmaVar).empty()) {
    tk_.call({"place", "forget", Widgets::kCountLabel});
  } else {
    tk_.call({"place", Widgets::kCountLabel, "-in", Widgets::kLemmaLabel, "-relx", 1.0, "-x", 8,
              "-rely", 0.5, "-anchor", "w"});
  }
}

void MainWindow::set_form_line(const std::string& line) {
  tk_.set_var(kFormVar, line);
  if (line.empty()) {
    tk_.call({"pack", "forget", Widgets::kFormLabel});
  } else {
    tk_.call({"pack", Widgets::kFormLabel, "-after", Widgets::kLemmaLabel, "-anchor", "w", "-padx",
              10, "-pady", tk::Arg{0, 4}});
  }
}

void MainWindow::set_model_line(const std::string& line, std::string tooltip) {
  tk_.set_var(kModelVar, line);
  if (line.empty()) {
    tk_.call({"pack", "forget", Widgets::kModelLabel});
    return;
  }
  tooltip_.attach(Widgets::kModelLabel, std::move(tooltip));
  // Under the which-form line when it shows, else under the lemma line.
  const bool form_shown = !tk_.call({"winfo", "manager", Widgets::kFormLabel}).empty();
  tk_.call({"pack", Widgets::kModelLabel, "-after",
            form_shown ? Widgets::kFormLabel : Widgets::kLemmaLabel, "-anchor", "w", "-padx", 10,
            "-pady", tk::Arg{0, 4}});
}

void MainWindow::set_pronunciation_line(const std::string& line) {
  tk_.set_var(kPronunciationVar, line);
  if (line.empty()) {
    tk_.call({"pack", "forget", Widgets::kPronunciationFrame});
    return;
  }
  // Under the lowest of the lines above it that shows.
  const char* above = Widgets::kLemmaLabel;
  for (const char* label : {Widgets::kFormLabel, Widgets::kModelLabel, Widgets::kMeaningLabel})
    if (!tk_.call({"winfo", "manager", label}).empty()) above = label;
  tk_.call({"pack", Widgets::kPronunciationFrame, "-after", above, "-anchor", "w", "-padx", 10,
            "-pady", tk::Arg{0, 4}});
}

void MainWindow::set_meaning_line(const std::string& line) {
  tk_.set_var(kMeaningVar, line);
  if (line.empty()) {
    tk_.call({"pack", "forget", Widgets::kMeaningLabel});
  } else {
    // Under the lowest of the model line, the which-form line and the lemma line that
    // shows.
    const char* above = Widgets::kLemmaLabel;
    for (const char* line_above : {Widgets::kModelLabel, Widgets::kFormLabel}) {
      if (!tk_.call({"winfo", "manager", line_above}).empty()) {
        above = line_above;
        break;
      }
    }
    tk_.call({"pack", Widgets::kMeaningLabel, "-after", above, "-anchor", "w", "-padx", 10, "-pady",
              tk::Arg{0, 4}});
  }
}

}  // namespace app
