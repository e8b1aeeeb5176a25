// The main window and the lookup action.
//
// The window grows to show a larger table (up to the screen) but never shrinks by
// itself, and keeps the size the learner gives it; a table larger than the room
// scrolls (view/window_size.h, view/scroll_area.h). It is never narrower than its
// toolbar, whose buttons keep their places whatever they say.
//
// Builds the fixed widget tree once (main_window_layout.cc), has the window's keys
// bound (window_keys.h; Return looks the word up once per key press, wherever the
// focus is) and runs lookups (main_window.cc): the word page is fetched, its best
// declension table drawn with the typed word highlighted and the base form put in the
// lemma line; under it where the typed word stands and the noun's gender (the
// which-form line), which model the word follows (the model line, its tooltip the
// model's endings), and what the word means (the meaning line, from local
// dictionaries). A page without a table offers its homonym candidates, else the user
// is told nothing was found and offered the words probably meant. Every failure ends
// in the "エラー" dialog; an unreachable site shows the saved table instead, if the
// notebook has one. Until the first lookup the table area shows what to do first
// (kFirstStartHint). The words looked up are kept for stepping back and forth
// (lookup_history.h) and in the notebook's history, which counts each entry's
// lookups: from the second on, the count stands beside the lemma line ("3回目"), and
// on the third lookup of an entry not saved the status line says how to save it (the
// one message a lookup writes to the status line).
//
// The shown entry (main_window_entries.cc) is copied from the table's right-click
// menu or Ctrl+Shift+C, saved in the learner's notebook (Ctrl+S, the save button),
// sent to a running Anki (the menu's "Ankiに追加"), and the notebook window
// (Ctrl+B) shows saved entries in this window again.
//
// Under the meaning line the pronunciation line gives the base form's IPA (and the
// typed word's when it is said otherwise), and each form cell's tooltip its forms'
// IPA; the line's "▶" button and Ctrl+P say a word (speak_shown_word).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/anki_sender.h"
#include "app/connection_warm_up.h"
#include "app/lookup_history.h"
#include "app/notebook_window.h"
#include "app/window_fonts.h"
#include "app/word_voice.h"
#include "clipboard/clipboard_watch.h"
#include "meaning/meaning_finder.h"
#include "notebook/notebook_store.h"
#include "reader/site_reader.h"
#include "suggest/word_suggester.h"
#include "tk/interp.h"
#include "view/button_block.h"
#include "view/font_zoom.h"
#include "view/scroll_area.h"
#include "view/sizer_bar.h"
#include "view/table_grid.h"
#include "view/table_menu.h"
#include "view/tooltip.h"
#include "view/window_size.h"
#include "view/word_selection.h"

namespace app {

// The longest word looked up, in characters: longer than any Czech word or phrase,
// short of anything a server refuses as a URL. Longer text (a whole page taken from
// the clipboard) is refused before any request.
inline constexpr size_t kMaxWordChars = 100;

// Tooltip texts of the clipboard button and of the sizer bar's grips.
inline constexpr const char* kClipboardTooltip =
    "ONの間、コピーした文字列を単語欄へ自動で入れます（検索はしません）";
inline constexpr const char* kSizerTooltip = "ドラッグすると列の幅を変えられます";

// The save button's texts: while the shown entry is in the notebook it says so, and
// its tooltip gives the date it was saved.
inline constexpr const char* kSaveLabel = "保存";
inline constexpr const char* kSavedLabel = "保存済み";
inline constexpr const char* kSaveTooltip = "表示中の表を単語帳に保存します（Ctrl+S）";

// What the table area shows at start, until the first lookup: what to do first.
inline constexpr const char* kFirstStartHint = "チェコ語の単語を入力して Enter";

// Widget paths of the fixed widget tree.
struct Widgets {
  static constexpr const char* kRoot = ".";
  static constexpr const char* kTop = ".top";
  static constexpr const char* kWordLabel = ".top.label";
  static constexpr const char* kEntry = ".top.entry";
  static constexpr const char* kFetchButton = ".top.fetch";
  static constexpr const char* kClipboardButton = ".top.clipboard";
  // The notebook's two buttons: save the shown entry, open the notebook.
  static constexpr const char* kSaveButton = ".top.save";
  static constexpr const char* kNotebookButton = ".top.notebook";
  static constexpr const char* kContainer = ".container";
  static constexpr const char* kLemmaLabel = ".container.lemma";
  // Placed at the lemma line's right end from an entry's second lookup on: how many
  // times the entry has been looked up ("3回目").
  static constexpr const char* kCountLabel = ".container.count";
  // Under the lemma line, packed only while it has text: which form was typed, and
  // the noun's gender.
  static constexpr const char* kFormLabel = ".container.form";
  // Under it, packed only while a model is named: the model the word follows.
  static constexpr const char* kModelLabel = ".container.model";
  // Under those, packed only while it has text: what the word means.
  static constexpr const char* kMeaningLabel = ".container.meaning";
  // Under those, packed only while it has text: how the word is said, after the
  // button that says it (not packed in a build without speech).
  static constexpr const char* kPronunciationFrame = ".container.pronunciation";
  static constexpr const char* kSpeakButton = ".container.pronunciation.speak";
  static constexpr const char* kPronunciationLabel = ".container.pronunciation.line";
  static constexpr const char* kHomonymFrame = ".container.homonyms";
  static constexpr const char* kSuggestionFrame = ".container.suggestions";
  // The table area (view/scroll_area.h): the sizer bar over the table, scrolled
  // together when they are larger than the room the window gives them.
  static constexpr const char* kTableArea = ".container.area";
  static constexpr const char* kTableCanvas = ".container.area.canvas";
  static constexpr const char* kTableContent = ".container.area.canvas.content";
  static constexpr const char* kSizerFrame = ".container.area.canvas.content.sizer";
  static constexpr const char* kTableFrame = ".container.area.canvas.content.table";
  // In the table area from start to the first lookup.
  static constexpr const char* kHint = ".container.area.canvas.content.table.hint";
  static constexpr const char* kStatus = ".status";
  static constexpr const char* kTooltip = ".tooltip";
  static constexpr const char* kTableMenu = ".tablemenu";
};

// Names of the label text variables.
inline constexpr const char* kLemmaVar = "lemma_var";
inline constexpr const char* kStatusVar = "status_var";
inline constexpr const char* kFormVar = "form_var";
inline constexpr const char* kModelVar = "model_var";
inline constexpr const char* kMeaningVar = "meaning_var";
inline constexpr const char* kCountVar = "count_var";
inline constexpr const char* kPronunciationVar = "pronunciation_var";

class MainWindow {
 public:
  // Builds the window in `tk` (whose "." becomes root); pages come from `site`,
  // through one site reader (and its HTTP client) that the window keeps for its
  // whole life. Throws reader::FetchError when the client cannot be set up. The words meant
  // when nothing is found come from the spelling dictionary in `dictionary_folder`
  // (read at the first need; none there, no words). What a word means comes from
  // the meaning table in `meaning_folder`, mapped at the first lookup (none there,
  // no meaning line). The learner's notebook is the
  // file at `notebook_path` (notebook/notebook_path.h gives the usual one); none, no
  // notebook: nothing is kept beyond the window's life.
  MainWindow(tk::Interp& tk, reader::Site site,
             std::filesystem::path dictionary_folder = files::dictionary_folder(),
             std::filesystem::path meaning_folder = files::meaning_folder(),
             std::optional<std::filesystem::path> notebook_path = std::nullopt);
  ~MainWindow();

  // Puts `word` into the word field and looks it up, as typing it and Return do.
  void look_up(const std::string& word);

  // The lookup of the word in the word field (the fetch button and Return).
  void get_declension();
  void clear_homonyms();
  void show_homonyms(const std::vector<reader::HomonymCandidate>& items);
  void pick_homonym(const reader::HomonymCandidate& candidate);

  // Says the word marked in the shown table (its mark showing: one marked in an
  // earlier table does not count), else the typed word if the table holds it, else
  // the base form; nothing but a status message while no table is shown. The ▶
  // button and Ctrl+P.
  void speak_shown_word();

  // The shown table to the clipboard, as tab-separated rows or as flashcard lines;
  // nothing while no table is shown.
  void copy_table();
  void copy_flashcards();

  // The shown entry into the notebook (Ctrl+S and the save button); saving it again
  // updates it. The status line confirms. Nothing while no table is shown.
  void save_shown_entry();
  // The notebook window (Ctrl+B and its button), raised when it is open already.
  void open_notebook();
  // A saved entry shown as the table of a lookup, without a request, marked in the
  // status line as saved (and, `offline`, as shown because the site was unreachable).
  void show_saved(const notebook::SavedEntry& entry, bool offline);
  // "Ankiに追加" (the table menu): the shown entry to a running Anki; the status line
  // tells how it went.
  void add_shown_to_anki();
  void add_to_anki(const notebook::SavedEntry& entry);
  // Where and how entries go to Anki (anki/anki_settings.h); tests: AnkiConnect at
  // another loopback URL, a shorter deadline.
  void set_anki_settings(anki::AnkiSettings settings);
  void set_anki_url(const std::string& url);
  AnkiSender& anki() { return *anki_; }
  notebook::NotebookStore& notebook() { return *notebook_; }
  NotebookWindow* notebook_window() { return notebook_window_.get(); }
  // The word of the last lookup, trimmed: the one highlighted in every table shown.
  const std::string& original_query_word() const { return original_query_word_; }
  view::TableGrid& grid() { return grid_; }
  view::SizerBar& sizer() { return sizer_; }
  view::WordSelection& selection() { return selection_; }
  clipboard::ClipboardWatch& clipboard_watch() { return watch_; }
  view::FontZoom& zoom() { return zoom_; }
  view::ScrollArea& table_area() { return table_area_; }
  view::WindowSize& window_size() { return window_size_; }
  view::Tooltip& tooltip() { return tooltip_; }
  ConnectionWarmUp& warm_up() { return warm_up_; }
  WordVoice& voice() { return voice_; }
  reader::SiteReader& site_reader() { return site_reader_; }

 private:
  void build_widgets();
  // The lemma line; the count beside it goes until the lookup is counted.
  void set_lemma_line(std::string_view base_form);
  // The count beside the lemma line (lookup_count_text), or none.
  void set_count_label(std::int64_t count);
  // The line under the lemma line: shown with `line`, or taken away when it is empty.
  void set_form_line(const std::string& line);
  // The model line: shown with `line` and its tooltip, or taken away when it is empty.
  void set_model_line(const std::string& line, std::string tooltip = {});
  // The meaning line: shown with `line`, or taken away when it is empty.
  void set_meaning_line(const std::string& line);
  // The pronunciation line, the same way.
  void set_pronunciation_line(const std::string& line);
  // The meaning of `word`; none when the meaning table cannot be used.
  meaning::Meaning meaning_of(std::string_view word, meaning::PartOfSpeech wanted);
  void show_table(const reader::FoundTable& table, std::string_view fallback_base_form);
  // After nothing was found: the words the user probably meant, as buttons.
  void offer_words_meant(const std::string& word);
  // The table area emptied: the grid, the lemma line and the line under it.
  void clear_shown_table();
  // A word of the history looked up again, as typing it and Return would, without
  // a new step on the trail; nothing for no word.
  void look_up_again(const std::optional<std::string>& word);
  // The word field's text replaced by a word of the history, the cursor at its end.
  void show_in_word_field(const std::optional<std::string>& word);
  // The shown entry as the notebook keeps it; nothing while no table is shown.
  std::optional<notebook::SavedEntry> shown_entry() const;
  // A lookup that showed a table, into the history and the notebook's, counted for
  // the shown entry: the count beside the lemma line, and on the third lookup of an
  // entry not saved the status line says how to save it.
  void remember_lookup(bool again);
  // How long a message of the window's own stays in the status line. Whatever it
  // says of the word shown goes when the next lookup starts, with that word; the
  // copies' confirmations (view/word_selection.h) keep their own timing.
  enum class StatusLife {
    kBrief,            // a few seconds, or until the next lookup
    kUntilNextLookup,  // what is shown (a saved table), how Anki took it
    kUntilReplaced,    // a problem of the notebook: it outlasts any word
  };
  void show_status(const std::string& text, StatusLife life = StatusLife::kBrief);
  // At the start of a lookup: the status line's message of the window's own, unless
  // it outlasts words.
  void clear_word_status();
  // The words Up/Down and Alt+Left/Right reach: the notebook's history, afresh.
  void load_history();
  // The store's problem, if one is new, in the status line.
  void tell_notebook_problem();
  // The save button's text and tooltip: whether the shown entry is in the notebook.
  void show_save_state();
  // After an unreachable site: the saved table of `word` (or of its base form), if
  // the notebook has one; whether it was shown.
  bool show_saved_instead(const std::string& word);

  std::string original_query_word_;
  view::TableGrid grid_;
  view::SizerBar sizer_;
  view::WordSelection selection_;
  clipboard::ClipboardWatch watch_;
  view::FontZoom zoom_;
  view::Tooltip tooltip_;
  view::ScrollArea table_area_;
  view::WindowSize window_size_;
  tk::Interp& tk_;
  // The warm-up's event sources outlive the reader, whose running warm-up stops
  // watching them when the reader goes.
  ConnectionWarmUp warm_up_;
  reader::SiteReader site_reader_;
  view::ButtonBlock homonyms_;     // the candidate block
  view::ButtonBlock suggestions_;  // the "もしかして：" block
  suggest::WordSuggester suggester_;
  meaning::MeaningSource meanings_;
  view::TableMenu table_menu_;
  LookupHistory history_;
  bool looking_up_again_ = false;  // the next lookup is a step back or forward
  bool hint_shown_ = false;        // kHint stands in the table area
  // What the grid shows, and the base form (as in the lemma line), for the copies.
  table::Model shown_model_;
  std::string shown_base_form_;
  // The shown table as the page gave it, and its which-form line, for saving.
  reader::FoundTable shown_table_;
  std::string shown_form_;
  std::string shown_model_card_;  // the model as the flashcards name it, or ""
  std::unique_ptr<notebook::NotebookStore> notebook_;
  std::unique_ptr<NotebookWindow> notebook_window_;
  std::unique_ptr<AnkiSender> anki_;
  int status_serial_ = 0;    // the status message a pending clear belongs to
  std::string status_text_;  // the window's own last message, and how long it stays
  StatusLife status_life_ = StatusLife::kBrief;
  std::string shown_meaning_;  // the meaning on the flashcards and a saved entry
  // Last, so that it goes first: its word stopped while what it reports to stands.
  WordVoice voice_;
};

// The start-up check: the HTTP client works with HTTPS and the HTML parser reads a
// table. Throws reader::FetchError (kClientSetup) for the client, another
// std::exception for the parser; startup_failure_text() describes either.
void check_components();

// The start-up error dialog over a withdrawn main window.
void show_startup_error(tk::Interp& tk, const std::string& why);

// The lookup of a word given on the command line: the window shows first, then the
// word is looked up as if typed. The user may close the window meanwhile; whatever
// then fails is no error, and the main loop that follows ends at once.
void look_up_at_start(tk::Interp& tk, MainWindow& window, const std::string& word);

}  // namespace app
