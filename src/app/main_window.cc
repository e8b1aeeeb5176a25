#include "app/main_window.h"

#include <optional>
#include <utility>
#include <variant>

#include "app/busy_cursor.h"
#include "app/dialogs.h"
#include "app/display_scaling.h"
#include "app/failure_text.h"
#include "app/form_line.h"
#include "app/meaning_line.h"
#include "app/model_line.h"
#include "app/notebook_texts.h"
#include "app/pronunciation_line.h"
#include "app/window_icon.h"
#include "app/window_keys.h"
#include "meaning/site_notes.h"
#include "reader/gender.h"
#include "table/word_class.h"
#include "text/hyphenation.h"
#include "text/utf8.h"
#include "text/white_space.h"
#include "view/grid_limits.h"

namespace app {
namespace {

constexpr const char* kErrorPrefix = "取得に失敗しました: ";
constexpr const char* kNothingFoundTitle = "検索結果";
constexpr const char* kNothingFoundText = "変化表が見つかりませんでした。";
// How long a status message stays.
constexpr int kStatusMs = 4000;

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
      table_area_(tk, Widgets::kTableArea),
      window_size_(tk, Widgets::kRoot),
      tk_(tk),
      warm_up_(tk, site_reader_),
      site_reader_(std::move(site)),
      homonyms_(tk, Widgets::kHomonymFrame, "同音異義語選択：", "::czt::pick"),
      suggestions_(tk, Widgets::kSuggestionFrame, "もしかして：", "::czt::suggested"),
      suggester_(std::move(dictionary_folder)),
      meanings_(std::move(meaning_folder)),
      table_menu_(
          tk, Widgets::kTableMenu, [this] { copy_table(); }, [this] { copy_flashcards(); }),
      voice_(tk, [this](const std::string& message) { show_status(message); }) {
  grid_.set_sizer_bar_builder([this] { sizer_.build_sizer_bar(); });
  grid_.set_cell_hook(
      [this](const std::string& cell, size_t row, int col, const table::Cell& shown) {
        selection_.setup_cell(cell);
        table_menu_.attach(cell);
        table_area_.attach_wheel(cell);
        if (row == 0 || col == 0) return;  // headers name places, not forms
        std::string tip = pronunciation_tooltip(shown.text, palatal_oracle());
        if (!tip.empty()) tooltip_.attach(cell, std::move(tip));
      });
  sizer_.set_grip_hook([this](const std::string& grip) {
    tooltip_.attach(grip, kSizerTooltip);
    table_area_.attach_wheel(grip);
  });
  // A larger table (another, a zoom, a wider column) may make the window grow.
  table_area_.set_resize_hook([this] { window_size_.fit_soon(); });
  // After a pick, or a letter typed on a choice, the keyboard is back in the word field.
  zoom_.set_zoom_hook([this] {
    if (notebook_window_) notebook_window_->fonts_changed();
  });
  homonyms_.set_focus_home(Widgets::kEntry);
  suggestions_.set_focus_home(Widgets::kEntry);
  tk_.define(kLookUpCommand, [this](const std::vector<std::string>&) { get_declension(); });
  apply_display_scaling(tk_);  // before the first font or widget
  set_window_icon(tk_);
  notebook_ = std::make_unique<notebook::NotebookStore>(std::move(notebook_path));
  // Up/Down reach every word the notebook keeps, no more.
  static_assert(LookupHistory::kMaxWords == notebook::NotebookStore::kMaxHistory);
  load_history();
  set_anki_settings({});
  build_widgets();
  tell_notebook_problem();
}

MainWindow::~MainWindow() = default;

void MainWindow::load_history() {
  std::vector<std::string> earlier;
  for (const notebook::HistoryEntry& h : notebook_->history()) earlier.push_back(h.word);
  history_ = LookupHistory();
  history_.load(earlier);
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
  table::Model model = table::build_model(table.rows, original_query_word_, view::kGridLimits);
  grid_.render_table(model);
  table_area_.scroll_to_start();
  const std::string_view base_form =
      !table.base_form.empty() ? std::string_view(table.base_form) : fallback_base_form;
  set_lemma_line(base_form);
  shown_form_ = which_form_text(model, original_query_word_, base_form);
  set_form_line(form_line(shown_form_, table.gender));
  const table::ModelWord model_word = shown_model_word(model, base_form, table.gender);
  set_model_line(model_line(model_word, table.gender), model_tooltip(model_word));
  shown_model_card_ = table::model_text(model_word);
  shown_model_ = std::move(model);
  shown_base_form_ = table::normalize_spaces(base_form);
  shown_table_ = table;
  // The base form as the lemma line shows it, without its hyphenation, else the typed word.
  const std::string word =
      shown_base_form_.empty() ? original_query_word_ : text::without_hyphenation(shown_base_form_);
  // The part of speech from the table itself (persons, cases, an adjective's endings);
  // the base form's shape only where the table tells nothing.
  const bool has_gender = reader::page_gender(table.gender).named;
  const meaning::Meaning m = meaning_of(
      word, part_of_speech_for(table::word_class(shown_model_, has_gender), word, has_gender));
  shown_meaning_ = meaning_field(m);
  set_meaning_line(meaning_line(m));
  set_pronunciation_line(pronunciation_line(word, original_query_word_, palatal_oracle()));
  show_save_state();
  window_size_.fit_soon();  // the lines too may ask for more width
}

void MainWindow::clear_shown_table() {
  grid_.clear_table_frame();
  shown_model_.clear();
  set_lemma_line("");
  set_form_line("");
  set_model_line("");
  set_meaning_line("");
  set_pronunciation_line("");
  show_save_state();
}

// The flag is set only when there is a word, directly before the lookup that consumes it.
// look_up() has no parameter for it, since the step goes through the same path as a typed word.
void MainWindow::look_up_again(const std::optional<std::string>& word) {
  if (!word) return;
  looking_up_again_ = true;
  look_up(*word);
}

// Changes the field only; no request is made until the user starts the lookup.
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
  clear_word_status();
  meanings_.start();  // opens the meaning table: one small read, nothing to wait for
  voice_.warm_up();   // the pronunciation's oracle, started meanwhile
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
    if (reader::site_unreachable(e.kind()) && show_saved_instead(word)) return;
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
  } catch (const std::exception& e) {
    show_error(tk_, "エラー", std::string(kErrorPrefix) + failure_text(e));
  }
}

// Goes through the entry field instead of passing the word on, so trimming and the length check
// apply to suggested words, history words and typed ones alike.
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
    if (!choices.empty()) {
      suggestions_.show(choices);
      window_size_.fit_soon();
    }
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
  set_lemma_line("");
  set_form_line("");
  set_model_line("");
  set_meaning_line("");
  set_pronunciation_line("");
  show_save_state();
  window_size_.fit_soon();
}

void MainWindow::pick_homonym(const reader::HomonymCandidate& candidate) {
  clear_word_status();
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
  history_.record(original_query_word_,
                  again ? LookupHistory::Visit::kAgain : LookupHistory::Visit::kNew);
  if (again) return;  // a step along the trail: nothing new
  const std::optional<notebook::NotebookStore::Counted> counted =
      notebook_->record_lookup(original_query_word_, shown_base_form_, shown_table_.entry_id);
  set_count_label(counted ? counted->count : 0);
  tell_notebook_problem();
  // A lookup writes the status line here, unlike any other: the word the learner keeps
  // looking up is the word to learn, and the moment to say so is its lookup.
  // A problem of the notebook that is being told comes first.
  const bool problem_shown = status_life_ == StatusLife::kUntilReplaced && !status_text_.empty();
  if (counted && counted->new_lookup && counted->count == kSaveHintLookup && !problem_shown &&
      !notebook_->is_saved(original_query_word_, shown_base_form_, shown_table_.entry_id))
    show_status(save_hint_text(counted->count));
  if (notebook_window_ && notebook_window_->is_open()) notebook_window_->refresh_history();
}

void MainWindow::show_status(const std::string& text, StatusLife life) {
  tk_.set_var(kStatusVar, text);
  const int serial = ++status_serial_;
  status_text_ = text;
  status_life_ = life;
  if (life != StatusLife::kBrief) return;
  tk_.after(kStatusMs, [this, serial, text] {
    if (serial == status_serial_ && tk_.get_var(kStatusVar) == text)
      tk_.try_call({"set", kStatusVar, ""});
  });
}

void MainWindow::clear_word_status() {
  // Another writer's text (a copy's confirmation) is left to its own timer.
  if (status_life_ == StatusLife::kUntilReplaced || status_text_.empty()) return;
  if (tk_.get_var(kStatusVar) == status_text_) show_status("");
  status_text_.clear();
}

}  // namespace app
