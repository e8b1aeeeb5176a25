#include "app/main_window.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "app/busy_cursor.h"
#include "app/dialogs.h"
#include "app/display_scaling.h"
#include "app/failure_text.h"
#include "app/form_line.h"
#include "app/lemma_line.h"
#include "app/meaning_line.h"
#include "app/window_icon.h"
#include "app/window_keys.h"
#include "meaning/site_notes.h"
#include "notebook/notebook_texts.h"
#include "text/hyphenation.h"
#include "text/utf8.h"
#include "text/white_space.h"
#include "view/table_export.h"
#include "view/ui_font.h"

namespace app {
namespace {

constexpr const char* kErrorPrefix = "取得に失敗しました: ";
constexpr const char* kNothingFoundTitle = "検索結果";
constexpr const char* kNothingFoundText = "変化表が見つかりませんでした。";
constexpr const char* kSaveTooltip = "表示中の表を単語帳に保存します（Ctrl+S）";
constexpr const char* kNotebookTooltip = "単語帳と検索の履歴を開きます（Ctrl+B）";
// How long a status message stays.
constexpr int kStatusMs = 4000;

void create_font(tk::Interp& tk, const char* name, std::vector<tk::Arg> options) {
  for (const auto& n : tk.call_list({"font", "names"}))
    if (n == name) return;
  std::vector<tk::Arg> words{"font", "create", name};
  words.insert(words.end(), options.begin(), options.end());
  tk.call(words);
}

}  // namespace

MainWindow::MainWindow(tk::Interp& tk, reader::Site site, std::filesystem::path dictionary_folder,
                       std::filesystem::path meaning_folder,
                       std::optional<std::filesystem::path> notebook_path)
    : grid_(tk, Widgets::kTableFrame),
      sizer_(tk, Widgets::kSizerFrame, grid_),
      selection_(tk, grid_, kStatusVar),
      watch_(tk, Widgets::kClipboardButton, Widgets::kEntry),
      zoom_(tk, {view::kCellFont, kLemmaFont}, Widgets::kRoot),
      tooltip_(tk, Widgets::kTooltip),
      tk_(tk),
      warm_up_(tk, site_reader_),
      site_reader_(std::move(site)),
      homonyms_(tk, Widgets::kHomonymFrame, "同音異義語選択：", "::czt::pick"),
      suggestions_(tk, Widgets::kSuggestionFrame, "もしかして：", "::czt::suggested"),
      suggester_(std::move(dictionary_folder)),
      meanings_(std::move(meaning_folder)),
      table_menu_(
          tk, Widgets::kTableMenu, [this] { copy_table(); }, [this] { copy_flashcards(); }) {
  grid_.set_sizer_bar_builder([this] { sizer_.build_sizer_bar(); });
  grid_.set_cell_hook([this](const std::string& cell) {
    selection_.setup_cell(cell);
    table_menu_.attach(cell);
  });
  sizer_.set_grip_hook([this](const std::string& grip) { tooltip_.attach(grip, kSizerTooltip); });
  tk_.define(kLookUpCommand, [this](const std::vector<std::string>&) { get_declension(); });
  apply_display_scaling(tk_);  // before the first font or widget
  set_window_icon(tk_);
  notebook_ = std::make_unique<notebook::NotebookStore>(std::move(notebook_path));
  // Up/Down reach every word the notebook keeps, no more.
  static_assert(LookupHistory::kMaxWords == notebook::NotebookStore::kMaxHistory);
  std::vector<std::string> earlier;
  for (const notebook::HistoryEntry& h : notebook_->history()) earlier.push_back(h.word);
  history_.load(earlier);
  set_anki_url(notebook::kAnkiConnectUrl);
  build_widgets();
  tell_notebook_problem();
}

MainWindow::~MainWindow() = default;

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
  tk_.set_var(kMeaningVar, "");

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
  tk_.call({"button", W::kClipboardButton, "-text", "クリップボード：OFF", "-font",
            tk::Arg{view::ui_font_family(tk_), 14}, "-background", "lightgray", "-command",
            "::czt::toggle_clipboard"});
  tk_.call({"pack", W::kClipboardButton, "-side", "left", "-padx", 10});
  tk_.define("::czt::save_entry", [this](const std::vector<std::string>&) { save_shown_entry(); });
  tk_.define("::czt::open_notebook", [this](const std::vector<std::string>&) { open_notebook(); });
  tk_.call({"button", W::kSaveButton, "-text", "保存", "-font",
            tk::Arg{view::ui_font_family(tk_), 14}, "-command", "::czt::save_entry"});
  tk_.call({"pack", W::kSaveButton, "-side", "left", "-padx", tk::Arg{0, 5}});
  tk_.call({"button", W::kNotebookButton, "-text", "単語帳", "-font",
            tk::Arg{view::ui_font_family(tk_), 14}, "-command", "::czt::open_notebook"});
  tk_.call({"pack", W::kNotebookButton, "-side", "left"});

  tk_.call({"frame", W::kContainer});
  tk_.call({"pack", W::kContainer, "-fill", "both", "-expand", 1, "-padx", 10, "-pady", 10});
  tk_.call({"label", W::kLemmaLabel, "-textvariable", kLemmaVar, "-font", kLemmaFont});
  tk_.call({"pack", W::kLemmaLabel, "-anchor", "w", "-padx", 10, "-pady", tk::Arg{0, 4}});
  tk_.call({"label", W::kFormLabel, "-textvariable", kFormVar, "-font", view::kCellFont});
  tk_.call({"label", W::kMeaningLabel, "-textvariable", kMeaningVar, "-font", view::kCellFont,
            "-justify", "left"});
  tk_.call({"frame", W::kHomonymFrame});
  tk_.call({"frame", W::kSuggestionFrame});
  tk_.call({"frame", W::kSizerFrame});
  tk_.call({"pack", W::kSizerFrame, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 4}});
  tk_.call({"frame", W::kTableFrame});
  tk_.call({"pack", W::kTableFrame, "-fill", "both", "-expand", 1});
  // Until the first lookup the table area would be an empty grey field.
  tk_.call({"label", W::kHint, "-text", kFirstStartHint, "-font", view::kCellFont, "-foreground",
            "gray40"});
  tk_.call({"grid", W::kHint, "-row", 0, "-column", 0, "-padx", 10, "-pady", 24});
  hint_shown_ = true;

  tk_.call({"label", W::kStatus, "-textvariable", kStatusVar, "-anchor", "w"});
  tk_.call({"pack", W::kStatus, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 8}});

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
  tk_.call({"bind", W::kRoot, "<Control-s>", "::czt::save_entry"});
  tk_.call({"bind", W::kRoot, "<Control-b>", "::czt::open_notebook"});
  warm_up_.bind_signs(W::kRoot, W::kEntry);
  watch_.set_take_hook([this] { warm_up_.expect_lookup(); });
}

void MainWindow::set_lemma_line(std::string_view base_form) {
  tk_.set_var(kLemmaVar, lemma_line(base_form));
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

void MainWindow::set_meaning_line(const std::string& line) {
  tk_.set_var(kMeaningVar, line);
  if (line.empty()) {
    tk_.call({"pack", "forget", Widgets::kMeaningLabel});
  } else {
    // Under the which-form line when it shows, else under the lemma line.
    const bool form_shown = !tk_.call({"winfo", "manager", Widgets::kFormLabel}).empty();
    tk_.call({"pack", Widgets::kMeaningLabel, "-after",
              form_shown ? Widgets::kFormLabel : Widgets::kLemmaLabel, "-anchor", "w", "-padx", 10,
              "-pady", tk::Arg{0, 4}});
  }
}

meaning::Meaning MainWindow::meaning_of(std::string_view word, meaning::PartOfSpeech wanted) {
  // The meaning is a help beside the table: whatever goes wrong leaves its line empty.
  try {
    if (const meaning::MeaningFinder* finder = meanings_.finder())
      return finder->find(word, wanted);
  } catch (const std::exception&) {
    // Deliberately ignored, as dictionaries that are not there.
  }
  return {};
}

// Every table is drawn with the word of the last lookup highlighted; the lemma line
// falls back to `fallback_base_form` (a candidate's label) when the page names none.
void MainWindow::show_table(const reader::FoundTable& table, std::string_view fallback_base_form) {
  shown_model_.clear();
  std::vector<view::DisplayRow> model = view::build_display_model(table.rows, original_query_word_);
  grid_.render_table(model);
  const std::string_view base_form =
      !table.base_form.empty() ? std::string_view(table.base_form) : fallback_base_form;
  set_lemma_line(base_form);
  shown_form_ = which_form_text(model, original_query_word_, base_form);
  set_form_line(form_line(shown_form_, table.gender));
  shown_model_ = std::move(model);
  shown_base_form_ = view::normalize_spaces(base_form);
  shown_table_ = table;
  // The base form as the lemma line shows it, without its hyphenation, else the typed word.
  const std::string word =
      shown_base_form_.empty() ? original_query_word_ : text::without_hyphenation(shown_base_form_);
  const meaning::Meaning m =
      meaning_of(word, meaning::guess_part_of_speech(word, !table.gender.empty()));
  shown_meaning_ = meaning_field(m);
  set_meaning_line(meaning_line(m));
}

void MainWindow::clear_shown_table() {
  grid_.clear_table_frame();
  shown_model_.clear();
  tk_.set_var(kLemmaVar, "");
  set_form_line("");
  set_meaning_line("");
}

void MainWindow::copy_table() {
  if (shown_model_.empty()) return;
  const std::string tsv = view::table_as_tsv(shown_model_);
  watch_.ignore_own_copy(tsv);
  selection_.copy_to_clipboard(tsv, "表（" + std::to_string(view::line_count(tsv)) + "行）");
}

void MainWindow::copy_flashcards() {
  const std::string gender = gender_name(shown_table_.gender);
  const std::string lines = view::flashcard_lines(
      shown_model_, {.base_form = shown_base_form_, .gender = gender, .meaning = shown_meaning_});
  if (lines.empty()) return;
  watch_.ignore_own_copy(lines);
  // Each form makes two lines, one per direction.
  const size_t count = view::line_count(lines);
  selection_.copy_to_clipboard(lines, "単語カード用（" + std::to_string(count / 2) + "語形、" +
                                          std::to_string(count) + "行）");
}

void MainWindow::look_up_again(const std::optional<std::string>& word) {
  if (!word) return;
  looking_up_again_ = true;
  look_up(*word);
}

void MainWindow::show_in_word_field(const std::optional<std::string>& word) {
  if (!word) return;
  tk_.call({Widgets::kEntry, "delete", 0, "end"});
  tk_.call({Widgets::kEntry, "insert", 0, *word});
  tk_.call({Widgets::kEntry, "icursor", "end"});
}

void MainWindow::get_declension() {
  const bool again = std::exchange(looking_up_again_, false);
  std::string word(text::trim_white_space(tk_.call({Widgets::kEntry, "get"})));
  if (word.empty()) {
    show_warning(tk_, "入力エラー", "単語を入力してください。");
    return;
  }
  if (text::char_count(word) > kMaxWordChars) {
    show_warning(
        tk_, "入力エラー",
        "単語が長すぎます。" + std::to_string(kMaxWordChars) + " 文字までにしてください。");
    return;
  }
  original_query_word_ = word;
  meanings_.start();  // maps the meaning table: no reading, nothing to wait for
  if (std::exchange(hint_shown_, false))
    grid_.clear_table_frame();  // the hint is the area's only content
  // The words meant answered the last lookup; whatever this one finds replaces them.
  suggestions_.clear();
  try {
    BusyCursor busy(tk_, Widgets::kRoot);
    const reader::PageResult result = site_reader_.look_up(word);
    if (const auto* table = std::get_if<reader::FoundTable>(&result)) {
      show_table(*table, "");
      clear_homonyms();
      remember_lookup(again);
      return;
    }
    if (const auto* candidates = std::get_if<std::vector<reader::HomonymCandidate>>(&result)) {
      show_homonyms(*candidates);
      return;
    }
    busy.release();
    show_info(tk_, kNothingFoundTitle, kNothingFoundText);
    clear_shown_table();
    clear_homonyms();
    offer_words_meant(word);
  } catch (const reader::FetchError& e) {
    if (notebook::site_unreachable(e.kind()) && show_saved_instead(word)) return;
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
  } catch (const std::exception& e) {
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
  }
}

void MainWindow::look_up(const std::string& word) {
  tk_.call({Widgets::kEntry, "delete", 0, "end"});
  tk_.call({Widgets::kEntry, "insert", 0, word});
  get_declension();
}

void MainWindow::offer_words_meant(const std::string& word) {
  // The words are a help beside the lookup's outcome, which has been shown: a failure
  // here leaves the user where a missing dictionary would.
  try {
    // The first call reads the dictionary (a few tenths of a second): show the wait.
    std::optional<BusyCursor> busy;
    if (!suggester_.dictionary_loaded()) busy.emplace(tk_, Widgets::kRoot);
    std::vector<std::string> words =
        suggest::with_lower_case_first(word, suggester_.words_meant(word));
    busy.reset();
    std::vector<view::ButtonBlock::Choice> choices;
    for (const std::string& meant : words)
      choices.push_back({meant, [this, meant] { look_up(meant); }});
    if (!choices.empty()) suggestions_.show(choices);
  } catch (const std::exception&) {
    suggestions_.clear();
  }
}

void MainWindow::clear_homonyms() { homonyms_.clear(); }

void MainWindow::show_homonyms(const std::vector<reader::HomonymCandidate>& items) {
  shown_model_.clear();
  try {
    grid_.clear_table_frame();
  } catch (...) {
    // Deliberately ignored: the candidates are offered whether or not the old grid
    // could be emptied.
  }
  // The reader offers at most reader::kMaxCandidates of them.
  std::vector<view::ButtonBlock::Choice> choices;
  for (const reader::HomonymCandidate& c : items)
    choices.push_back({c.lemma_text, [this, c] { pick_homonym(c); }});
  homonyms_.show(choices);
  // Each button's tooltip tells the candidates apart: the site's note and the meaning.
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string word = candidate_word(items[i].lemma_text);
    const std::string tip = candidate_tooltip(
        items[i].note, meaning_of(word, meaning::part_of_speech_of_note(items[i].note)));
    if (!tip.empty()) tooltip_.attach(homonyms_.button(i), tip);
  }
  tk_.set_var(kLemmaVar, "");
  set_form_line("");
  set_meaning_line("");
}

void MainWindow::pick_homonym(const reader::HomonymCandidate& candidate) {
  try {
    BusyCursor busy(tk_, Widgets::kRoot);
    const reader::PageResult result = site_reader_.open_candidate(candidate);
    if (const auto* table = std::get_if<reader::FoundTable>(&result)) {
      show_table(*table, candidate.lemma_text);
      remember_lookup(false);
    } else {
      busy.release();
      show_info(tk_, kNothingFoundTitle, kNothingFoundText);
    }
  } catch (const std::exception& e) {
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
  }
  clear_homonyms();
}

void MainWindow::remember_lookup(bool again) {
  // The site's table replaces a saved one, and its mark.
  if (status_lasting_) show_status("");
  history_.record(original_query_word_,
                  again ? LookupHistory::Visit::kAgain : LookupHistory::Visit::kNew);
  if (again) return;  // a step along the trail: nothing new
  notebook_->record_lookup(original_query_word_, shown_base_form_);
  tell_notebook_problem();
  if (notebook_window_ && notebook_window_->is_open()) notebook_window_->refresh_history();
}

void MainWindow::show_status(const std::string& text, bool lasting) {
  tk_.set_var(kStatusVar, text);
  const int serial = ++status_serial_;
  status_lasting_ = lasting;
  if (lasting) return;
  tk_.after(kStatusMs, [this, serial, text] {
    if (serial == status_serial_ && tk_.get_var(kStatusVar) == text)
      tk_.try_call({"set", kStatusVar, ""});
  });
}

void MainWindow::tell_notebook_problem() {
  if (const auto problem = notebook_->take_problem())
    show_status(notebook::problem_text(*problem), true);
}

std::optional<notebook::SavedEntry> MainWindow::shown_entry() const {
  if (shown_model_.empty()) return std::nullopt;
  notebook::SavedEntry entry;
  entry.word = original_query_word_;
  entry.base_form = shown_base_form_;
  entry.gender = shown_table_.gender;
  entry.form = shown_form_;
  entry.meaning = shown_meaning_;
  entry.rows = shown_table_.rows;
  return entry;
}

void MainWindow::set_anki_url(const std::string& url) {
  anki_ = std::make_unique<AnkiSender>(
      tk_,
      [this](const std::string& message) {
        show_status(message, true);
        if (notebook_window_) notebook_window_->report(message);
      },
      url);
}

void MainWindow::add_shown_to_anki() {
  if (const auto entry = shown_entry()) {
    add_to_anki(*entry);
  } else {
    show_status("Ankiに追加する表がありません。");
  }
}

void MainWindow::add_to_anki(const notebook::SavedEntry& entry) {
  anki_->send(entry, NotebookWindow::kDeckName);
}

void MainWindow::save_shown_entry() {
  const std::optional<notebook::SavedEntry> shown = shown_entry();
  if (!shown) {
    show_status("保存する表がありません。");
    return;
  }
  const notebook::SavedEntry& entry = *shown;
  if (notebook_->save(entry)) {
    show_status("単語帳に保存しました: " + entry.word);
    if (notebook_window_ && notebook_window_->is_open()) notebook_window_->refresh();
  } else if (const auto problem = notebook_->take_problem()) {
    show_status(notebook::problem_text(*problem), true);
  } else {
    show_status("単語帳に保存できませんでした。");
  }
}

void MainWindow::show_saved(const notebook::SavedEntry& entry, bool offline) {
  original_query_word_ = entry.word;
  tk_.call({Widgets::kEntry, "delete", 0, "end"});
  tk_.call({Widgets::kEntry, "insert", 0, entry.word});
  suggestions_.clear();
  clear_homonyms();
  if (std::exchange(hint_shown_, false)) grid_.clear_table_frame();  // the first-start hint
  show_table(reader::FoundTable{entry.rows, entry.base_form, entry.gender}, "");
  const std::string date = notebook::date_text(entry.saved_at);
  show_status(offline
                  ? "サイトに接続できないため、単語帳の表（" + date + " 保存）を表示しています。"
                  : "単語帳の表（" + date + " 保存）を表示しています。",
              true);
}

bool MainWindow::show_saved_instead(const std::string& word) {
  const std::optional<notebook::SavedEntry> saved = notebook_->find_saved(word);
  if (!saved) return false;
  show_saved(*saved, true);
  return true;
}

void MainWindow::open_notebook() {
  if (!notebook_window_) {
    NotebookWindow::Actions actions;
    actions.open = [this](const notebook::SavedEntry& entry) { show_saved(entry, false); };
    actions.look_up = [this](const std::string& word) { look_up(word); };
    actions.history_cleared = [this] { history_ = LookupHistory(); };
    actions.add_to_anki = [this](const notebook::SavedEntry& entry) { add_to_anki(entry); };
    notebook_window_ = std::make_unique<NotebookWindow>(tk_, *notebook_, std::move(actions));
  }
  notebook_window_->show();
}

}  // namespace app
