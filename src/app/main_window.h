// The main window and the lookup action.
//
// Builds the fixed widget tree once, binds Return (one lookup per key press,
// wherever the focus is) and runs lookups: the word page is fetched, its best
// declension table drawn with the typed word highlighted and the base form put in
// the lemma line; a page without a table offers its homonym candidates, else the
// user is told nothing was found. Every failure ends in the "エラー" dialog.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/clipboard_watch.h"
#include "reader/site_reader.h"
#include "suggest/word_suggester.h"
#include "tk/interp.h"
#include "view/button_block.h"
#include "view/font_zoom.h"
#include "view/sizer_bar.h"
#include "view/table_grid.h"
#include "view/tooltip.h"
#include "view/word_selection.h"

namespace app {

// Tk font name of the word label, word field and fetch button: the window's family (view/ui_font.h), 18 bold.
inline constexpr const char* kFont = "czt_font";

// Tk font name of the lemma line: the window's family, 16 bold; it zooms with the cells.
inline constexpr const char* kLemmaFont = "czt_lemma_font";

// Tooltip texts of the clipboard button and of the sizer bar's grips.
inline constexpr const char* kClipboardTooltip = "ONの間、コピーした文字列を単語欄へ自動で入れます（検索はしません）";
inline constexpr const char* kSizerTooltip = "ドラッグすると列の幅を変えられます";

// Widget paths of the fixed widget tree.
struct Widgets {
  static constexpr const char* kRoot = ".";
  static constexpr const char* kTop = ".top";
  static constexpr const char* kWordLabel = ".top.label";
  static constexpr const char* kEntry = ".top.entry";
  static constexpr const char* kFetchButton = ".top.fetch";
  static constexpr const char* kClipboardButton = ".top.clipboard";
  static constexpr const char* kContainer = ".container";
  static constexpr const char* kLemmaLabel = ".container.lemma";
  static constexpr const char* kHomonymFrame = ".container.homonyms";
  static constexpr const char* kSuggestionFrame = ".container.suggestions";
  static constexpr const char* kSizerFrame = ".container.sizer";
  static constexpr const char* kTableFrame = ".container.table";
  static constexpr const char* kStatus = ".status";
  static constexpr const char* kTooltip = ".tooltip";
};

// Names of the label text variables.
inline constexpr const char* kLemmaVar = "lemma_var";
inline constexpr const char* kStatusVar = "status_var";

class MainWindow {
 public:
  // Builds the window in `tk` (whose "." becomes root); pages come from `site`,
  // through one site reader (and its HTTP client) that the window keeps for its
  // whole life. Throws reader::FetchError when the client cannot be set up. The words meant
  // when nothing is found come from the spelling dictionary in `dictionary_folder`
  // (read at the first need; none there, no words).
  MainWindow(tk::Interp& tk, reader::Site site,
             std::filesystem::path dictionary_folder = files::dictionary_folder());

  // Puts `word` into the word field and looks it up, as typing it and Return do.
  void look_up(const std::string& word);

  // The lookup of the word in the word field (the fetch button and Return).
  void get_declension();
  void clear_homonyms();
  void show_homonyms(const std::vector<reader::HomonymCandidate>& items);
  void pick_homonym(const reader::HomonymCandidate& candidate);

  // The word of the last lookup, trimmed: the one highlighted in every table shown.
  const std::string& original_query_word() const { return original_query_word_; }
  view::TableGrid& grid() { return grid_; }
  view::SizerBar& sizer() { return sizer_; }
  view::WordSelection& selection() { return selection_; }
  clipboard::ClipboardWatch& clipboard_watch() { return watch_; }
  view::FontZoom& zoom() { return zoom_; }
  view::Tooltip& tooltip() { return tooltip_; }

 private:
  void build_widgets();
  void set_lemma_line(std::string_view base_form);
  void show_table(const reader::FoundTable& table, std::string_view fallback_base_form);
  // After nothing was found: the words the user probably meant, as buttons.
  void offer_words_meant(const std::string& word);

  std::string original_query_word_;
  view::TableGrid grid_;
  view::SizerBar sizer_;
  view::WordSelection selection_;
  clipboard::ClipboardWatch watch_;
  view::FontZoom zoom_;
  view::Tooltip tooltip_;
  tk::Interp& tk_;
  reader::SiteReader site_reader_;
  view::ButtonBlock homonyms_;     // the candidate block
  view::ButtonBlock suggestions_;  // the "もしかして：" block
  suggest::WordSuggester suggester_;
};

// The start-up check: the HTTP client works with HTTPS and the HTML parser reads a
// table. Throws reader::FetchError (kClientSetup) for the client, another
// std::exception for the parser; startup_failure_text() describes either.
void check_components();

// The start-up error dialog over a withdrawn main window.
void show_startup_error(tk::Interp& tk, const std::string& why);

}  // namespace app
