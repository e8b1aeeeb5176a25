// What the main window does with the shown entry beside showing it: the copies for
// other programs, saving it in the notebook and showing a saved one, the notebook
// window, sending an entry to Anki, and saying one of its words.
#include <utility>

#include "app/anki_texts.h"
#include "app/form_line.h"
#include "app/main_window.h"
#include "app/notebook_texts.h"
#include "table/form_names.h"
#include "table/table_export.h"
#include "text/hyphenation.h"
#include "text/one_line.h"

namespace app {

void MainWindow::copy_table() {
  if (shown_model_.empty()) return;
  const std::string tsv = table::table_as_tsv(shown_model_);
  watch_.ignore_own_copy(tsv);
  selection_.copy_to_clipboard(tsv, "表（" + std::to_string(table::line_count(tsv)) + "行）");
}

void MainWindow::copy_flashcards() {
  const std::string gender = gender_name(shown_table_.gender);
  const std::string lines =
      table::flashcard_lines(shown_model_, {.base_form = shown_base_form_,
                                            .gender = gender,
                                            .model = shown_model_card_,
                                            .meaning = shown_meaning_,
                                            .pronunciation_of = card_pronunciation});
  if (lines.empty()) return;
  watch_.ignore_own_copy(lines);
  // Each form makes two lines, one per direction.
  const size_t count = table::line_count(lines);
  selection_.copy_to_clipboard(lines, "単語カード用（" + std::to_string(count / 2) + "語形、" +
                                          std::to_string(count) + "行）");
}

void MainWindow::speak_shown_word() {
  if (shown_model_.empty()) {
    show_status("発音する単語がありません。");
    return;
  }
  std::string word = selection_.marked_word();
  if (word.empty()) {
    word = table::holds_form(shown_model_) || shown_base_form_.empty()
               ? original_query_word_
               : text::without_hyphenation(shown_base_form_);
  }
  voice_.speak(word);
}

void MainWindow::tell_notebook_problem() {
  if (const auto problem = notebook_->take_problem())
    show_status(app::problem_text(*problem), StatusLife::kUntilReplaced);
}

std::optional<notebook::SavedEntry> MainWindow::shown_entry() const {
  if (shown_model_.empty()) return std::nullopt;
  notebook::SavedEntry entry;
  entry.word = original_query_word_;
  entry.base_form = shown_base_form_;
  entry.gender = shown_table_.gender;
  entry.entry_id = shown_table_.entry_id;
  entry.form = shown_form_;
  entry.meaning = shown_meaning_;
  entry.rows = shown_table_.rows;
  return entry;
}

void MainWindow::show_save_state() {
  std::optional<notebook::SavedLine> saved;
  if (!shown_model_.empty())
    saved = notebook_->find_line(original_query_word_, shown_base_form_, shown_table_.entry_id);
  tk_.call({Widgets::kSaveButton, "configure", "-text", saved ? kSavedLabel : kSaveLabel});
  tooltip_.attach(Widgets::kSaveButton, saved ? "単語帳に保存済み（" +
                                                    app::date_text(saved->saved_at) +
                                                    "）。押すと保存し直します（Ctrl+S）"
                                              : kSaveTooltip);
}

void MainWindow::set_anki_settings(anki::AnkiSettings settings) {
  anki_ = std::make_unique<AnkiSender>(
      tk_,
      [this](const std::string& message) {
        show_status(message, StatusLife::kUntilNextLookup);
        if (notebook_window_) notebook_window_->report(message);
      },
      std::move(settings));
  // The notes say and sound each form as the window does; the sounds are made on the
  // sender's thread.
  anki_->set_speech(card_pronunciation, card_sound_file, card_sound_wav);
}

void MainWindow::set_anki_url(const std::string& url) {
  anki::AnkiSettings settings = anki_->settings();
  settings.url = url;
  set_anki_settings(std::move(settings));
}

void MainWindow::add_shown_to_anki() {
  if (const auto entry = shown_entry()) {
    add_to_anki(*entry);
  } else {
    show_status("Ankiに追加する表がありません。");
  }
}

void MainWindow::add_to_anki(const notebook::SavedEntry& entry) {
  // The deck the notebook window names (and keeps), whether or not it was opened.
  const std::string deck = notebook_window_
                               ? notebook_window_->deck()
                               : chosen_deck(notebook_->anki_deck(), anki_->settings().deck);
  anki_->send({entry}, deck);
}

void MainWindow::save_shown_entry() {
  const std::optional<notebook::SavedEntry> shown = shown_entry();
  if (!shown) {
    show_status("保存する表がありません。");
    return;
  }
  const notebook::SavedEntry& entry = *shown;
  if (notebook_->save(entry)) {
    // The word may be a saved entry's, shown again.
    show_status("単語帳に保存しました: " + text::cut_line(entry.word, kMaxEntryNameChars));
    show_save_state();
    if (notebook_window_ && notebook_window_->is_open()) notebook_window_->refresh();
  } else if (const auto problem = notebook_->take_problem()) {
    show_status(app::problem_text(*problem), StatusLife::kUntilReplaced);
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
  show_table(reader::FoundTable{entry.rows, entry.base_form, entry.gender, entry.entry_id}, "");
  const std::string date = app::date_text(entry.saved_at);
  show_status(offline
                  ? "サイトに接続できないため、単語帳の表（" + date + " 保存）を表示しています。"
                  : "単語帳の表（" + date + " 保存）を表示しています。",
              StatusLife::kUntilNextLookup);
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
    actions.add_to_anki = [this](std::vector<notebook::SavedEntry> entries, std::string deck) {
      anki_->send(std::move(entries), std::move(deck));
    };
    actions.saved_changed = [this] { show_save_state(); };
    actions.history_restored = [this] { load_history(); };
    notebook_window_ =
        std::make_unique<NotebookWindow>(tk_, *notebook_, std::move(actions), anki_->settings());
  }
  notebook_window_->show();
}

}  // namespace app
