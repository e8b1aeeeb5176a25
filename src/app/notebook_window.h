// The notebook window (a toplevel whose two tabs are a ttk::notebook): the saved
// entries of the learner's notebook (notebook::NotebookStore) in a list with a filter,
// to open (the saved table in the main window, no request), delete, export as an Anki
// text file and add to a running Anki (the main window sends it), into the deck named
// beside those buttons ("デッキ：", kept in the notebook; its text empty, the
// settings' deck "チェコ語"); beside them the
// history of lookups (each entry once, with how often it was looked up), its switch
// and its clearing. The saved list shows each entry's lookups too, and a click on a
// heading orders the list by that column (app/saved_order.h), again the other way.
//
// The filter finds words typed without their marks (notebook_filter.h) and starts
// empty at each opening, so that no filter left from last time hides saved words.
//
// The last deletion of saved words, or clearing of the history, can be undone (the
// button "元に戻す", Ctrl+Z) until the window closes: a slip of the finger loses
// nothing.
//
// Keys, bound by this window on its own widgets (bind_keys in notebook_window.cc):
// the filter field has the focus at opening (Ctrl+A selects its text, as in the main
// window's word field); Down moves into the list, Return opens the selected entry (a
// history word is looked up), Delete removes the selected entries, Ctrl+Z undoes,
// Escape closes the window, Ctrl+Tab changes the tab; the main window's zoom keys work
// here too. Closing withdraws the window; it is built once and kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anki/anki_settings.h"
#include "app/anki_export.h"
#include "app/busy_cursor.h"
#include "app/saved_order.h"
#include "notebook/notebook_store.h"
#include "tk/interp.h"

namespace app {

class NotebookWindow {
 public:
  struct Paths {
    static constexpr const char* kTop = ".notebook";
    static constexpr const char* kTabs = ".notebook.tabs";
    static constexpr const char* kSavedTab = ".notebook.tabs.saved";
    static constexpr const char* kFilter = ".notebook.tabs.saved.filter";
    static constexpr const char* kList = ".notebook.tabs.saved.list";
    // Over the list while the filter lets no saved word through.
    static constexpr const char* kNoMatch = ".notebook.tabs.saved.nomatch";
    static constexpr const char* kOpenButton = ".notebook.tabs.saved.buttons.open";
    static constexpr const char* kDeleteButton = ".notebook.tabs.saved.buttons.delete";
    static constexpr const char* kExportButton = ".notebook.tabs.saved.buttons.export";
    static constexpr const char* kAnkiButton = ".notebook.tabs.saved.buttons.anki";
    // The deck the export and Ankiに追加 name, after its label.
    static constexpr const char* kDeckLabel = ".notebook.tabs.saved.buttons.deck_label";
    static constexpr const char* kDeck = ".notebook.tabs.saved.buttons.deck";
    static constexpr const char* kHistoryTab = ".notebook.tabs.history";
    static constexpr const char* kHistoryList = ".notebook.tabs.history.list";
    static constexpr const char* kKeepHistory = ".notebook.tabs.history.buttons.keep";
    static constexpr const char* kClearHistory = ".notebook.tabs.history.buttons.clear";
    static constexpr const char* kStatus = ".notebook.status";
    static constexpr const char* kUndoButton = ".notebook.undo";
    // Shown beside the status line while an export runs.
    static constexpr const char* kCancelExport = ".notebook.cancel_export";
  };
  // The toolkit variables of the keep switch and of the window's status line.
  static constexpr const char* kKeepVar = "czt_keep_history";
  static constexpr const char* kStatusVar = "czt_notebook_status";
  // The most lines the list shows; the filter searches all saved words. A list of
  // ten thousand lines would take a quarter of a second to open.
  static constexpr size_t kMaxListed = 1000;

  struct Actions {
    std::function<void(const notebook::SavedEntry&)> open;  // show a saved entry
    std::function<void(const std::string&)> look_up;        // look a history word up
    std::function<void()> history_cleared;
    // The entries and the deck they go to.
    std::function<void(std::vector<notebook::SavedEntry>, std::string)> add_to_anki;
    std::function<void()> saved_changed;  // entries deleted or put back
    std::function<void()> history_restored;
  };

  // `anki` gives the default deck and the file name the export offers.
  NotebookWindow(tk::Interp& tk, notebook::NotebookStore& store, Actions actions,
                 anki::AnkiSettings anki = {});
  ~NotebookWindow();
  NotebookWindow(const NotebookWindow&) = delete;
  NotebookWindow& operator=(const NotebookWindow&) = delete;

  // Shows the window (built at the first call), raised, the filter field focused; a
  // window that was closed opens with the filter empty.
  void show();
  void close();
  // Whether the window is on the screen; a closed one is only withdrawn, and show()
  // reads both lists again.
  bool is_open() const;
  // The lists read again from the store.
  void refresh();
  void refresh_history();
  // After a zoom: the lists' rows and columns fitted to the fonts' new size.
  void fonts_changed();

  // The selected saved entry opened; the selected ones deleted or added to Anki (in
  // one conversation); every saved entry the filter lets through (listed or past the
  // list's end) exported to `file`. The export button asks for the file.
  void open_selected();
  void delete_selected();
  // The last deletion or clearing put back; a message when there is none.
  void undo();
  bool can_undo() const { return undo_.has_value(); }
  void add_selected_to_anki();
  // The deck the notes go to: the deck field's text (before the window is built, the
  // one the notebook keeps), or the default when it is empty; a changed one is kept
  // in the notebook.
  std::string deck();
  // A message in the window's status line (when it is built).
  void report(const std::string& text) { message(text); }
  // The export runs off the event loop (app/anki_export.h), the saved words' part of
  // the window busy, a cancel button beside the status line; its progress and outcome
  // come to the status line. False (and a message) while one runs.
  bool export_to(const std::filesystem::path& file);
  bool exporting() const { return export_.running(); }
  void cancel_export();

  // The ids of the saved entries listed, in order (for tests).
  std::vector<std::int64_t> listed_ids();
  // The saved list ordered by a column, as a click on its heading does: the column
  // again, the other way.
  void sort_by(SavedOrder order);

 private:
  void build();
  void define_commands();
  void bind_keys();
  // The lists in the main window's fonts (app/window_fonts.h), their columns sized
  // to what they hold (view/list_columns.h), the meaning widest.
  void apply_fonts();
  void fit_columns();
  void fit_history_columns(const std::vector<notebook::LookupCount>& counts);
  void fill_list();
  void choose_export_file();
  // The commands of the keys and buttons that have no public method: Down or Return in
  // the filter moves into the list; Return or a double click on a history line looks
  // its word up; the keep switch and the clearing of the history.
  void move_into_list();
  void look_up_selected_history();
  void apply_keep_switch();
  // The deck field's text kept in the notebook when it names another deck, and shown
  // as it will be used (its default when emptied); Return and leaving the field.
  void keep_deck();
  void clear_history();
  void export_finished(const AnkiExportOutcome& outcome, const std::string& file_name);
  void message(const std::string& text);
  // "▲" or "▼" on the heading of the column the list is ordered by.
  void show_sort_marks();
  // What the last deletion or clearing took, or nothing; the undo button follows.
  struct Undo {
    std::vector<notebook::SavedEntry> entries;
    std::vector<notebook::HistoryEntry> history;
    std::vector<notebook::LookupCount> counts;
  };
  void set_undo(std::optional<Undo> undo);

  tk::Interp& tk_;
  notebook::NotebookStore& store_;
  Actions actions_;
  anki::AnkiSettings anki_;
  std::vector<notebook::SavedLine> lines_;  // all saved, in the list's order
  SavedOrder order_ = SavedOrder::kSavedAt;
  bool descending_ = true;
  bool built_ = false;
  std::optional<Undo> undo_;
  AnkiExport export_;
  std::unique_ptr<BusyCursor> export_busy_;  // while an export runs
};

}  // namespace app
