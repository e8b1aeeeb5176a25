#include "app/notebook_window.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "anki/anki_file.h"
#include "app/anki_texts.h"
#include "app/form_line.h"
#include "app/notebook_filter.h"
#include "app/notebook_texts.h"
#include "app/window_fonts.h"
#include "app/window_keys.h"
#include "text/hyphenation.h"
#include "text/one_line.h"
#include "text/white_space.h"
#include "view/list_columns.h"
#include "view/table_grid.h"
#include "view/ui_font.h"

namespace app {
namespace {

using P = NotebookWindow::Paths;

// The lists' fonts: the main window's table and lemma line, zooming with them.
const view::ListFonts kListFonts{view::kCellFont, kLemmaFont};
// How wide a word and a meaning may make their columns, in widths of "0"; what the
// date column holds is as wide as this.
constexpr int kWordChars = 18;
constexpr int kMeaningChars = 48;
constexpr const char* kDateSample = "2026-12-31";
constexpr const char* kCountSample = "9999";

// After a deletion or a clearing: how to take it back.
constexpr const char* kUndoHint = "「元に戻す」（Ctrl+Z）で戻せます。";

// A saved entry's line in the list is named "e<id>"; item_id and entry_id are the one
// pair that writes and reads that name.
std::string item_id(std::int64_t id) { return "e" + std::to_string(id); }
std::int64_t entry_id(const std::string& item) { return std::stoll(item.substr(1)); }

// The saved list's columns: the treeview's name, the heading, the order it sorts by.
struct SavedColumn {
  const char* name;
  const char* heading;
  SavedOrder order;
};
constexpr SavedColumn kSavedColumns[] = {{"word", "単語", SavedOrder::kWord},
                                         {"base", "原形", SavedOrder::kBaseForm},
                                         {"meaning", "意味", SavedOrder::kMeaning},
                                         {"lookups", "回数", SavedOrder::kLookups},
                                         {"date", "保存日", SavedOrder::kSavedAt}};

}  // namespace

NotebookWindow::NotebookWindow(tk::Interp& tk, notebook::NotebookStore& store, Actions actions,
                               anki::AnkiSettings anki)
    : tk_(tk), store_(store), actions_(std::move(actions)), anki_(std::move(anki)), export_(tk) {}

NotebookWindow::~NotebookWindow() {
  if (built_) tk_.try_call({"destroy", P::kTop});
}

void NotebookWindow::show() {
  if (!built_ || !tk_.exists(P::kTop)) {
    build();
  } else if (!is_open()) {
    tk_.call({P::kFilter, "delete", 0, "end"});
  }
  refresh();
  refresh_history();
  tk_.call({"wm", "deiconify", P::kTop});
  tk_.call({"raise", P::kTop});
  tk_.call({"focus", P::kFilter});
}

void NotebookWindow::close() {
  if (built_ && tk_.exists(P::kTop)) {
    keep_deck();  // a deck typed and left with Escape is kept too
    tk_.call({"wm", "withdraw", P::kTop});
  }
  set_undo(std::nullopt);
}

bool NotebookWindow::is_open() const {
  return built_ && tk_.exists(P::kTop) && tk_.call({"wm", "state", P::kTop}) != "withdrawn";
}

void NotebookWindow::build() {
  tk_.call({"toplevel", P::kTop});
  tk_.call({"wm", "title", P::kTop, "単語帳"});
  tk_.call({"wm", "minsize", P::kTop, 480, 320});
  define_commands();

  tk_.call({"ttk::notebook", P::kTabs});
  tk_.call({"ttk::notebook::enableTraversal", P::kTabs});
  tk_.call({"pack", P::kTabs, "-fill", "both", "-expand", 1, "-padx", 8, "-pady", 8});

  // The saved words.
  tk_.call({"ttk::frame", P::kSavedTab, "-padding", 6});
  tk_.call({P::kTabs, "add", P::kSavedTab, "-text", "保存した単語", "-underline", 0});
  const std::string filter_row = std::string(P::kSavedTab) + ".top";
  tk_.call({"ttk::frame", filter_row});
  tk_.call({"ttk::label", filter_row + ".label", "-text", "絞り込み:"});
  tk_.call({"ttk::entry", P::kFilter, "-width", 30});
  tk_.call({"pack", filter_row + ".label", "-side", "left", "-in", filter_row});
  tk_.call({"pack", P::kFilter, "-side", "left", "-fill", "x", "-expand", 1, "-padx", 4, "-in",
            filter_row});
  tk_.call({"pack", filter_row, "-fill", "x", "-pady", tk::Arg{0, 6}});
  const std::string buttons = std::string(P::kSavedTab) + ".buttons";
  tk_.call({"ttk::frame", buttons});
  tk_.call({"ttk::button", P::kOpenButton, "-text", "開く", "-command", "::czt::notebook_open"});
  tk_.call(
      {"ttk::button", P::kDeleteButton, "-text", "削除", "-command", "::czt::notebook_delete"});
  tk_.call({"ttk::button", P::kExportButton, "-text", "Anki用に書き出し…", "-command",
            "::czt::notebook_export"});
  tk_.call(
      {"ttk::button", P::kAnkiButton, "-text", "Ankiに追加", "-command", "::czt::notebook_anki"});
  for (const char* b : {P::kOpenButton, P::kDeleteButton, P::kExportButton, P::kAnkiButton})
    tk_.call({"pack", b, "-side", "left", "-padx", tk::Arg{0, 6}});
  tk_.call({"ttk::label", P::kDeckLabel, "-text", "デッキ："});
  tk_.call({"ttk::entry", P::kDeck, "-width", 14});
  tk_.call({P::kDeck, "insert", 0, chosen_deck(store_.anki_deck(), anki_.deck)});
  tk_.call({"pack", P::kDeckLabel, "-side", "left", "-padx", tk::Arg{6, 0}});
  tk_.call({"pack", P::kDeck, "-side", "left"});
  tk_.call({"pack", buttons, "-side", "bottom", "-fill", "x", "-pady", tk::Arg{6, 0}});
  const std::string scroll = std::string(P::kSavedTab) + ".scroll";
  tk_.call(
      {"ttk::scrollbar", scroll, "-orient", "vertical", "-command", tk::Arg{P::kList, "yview"}});
  tk_.call({"ttk::treeview", P::kList, "-columns",
            tk::Arg{"word", "base", "meaning", "lookups", "date"}, "-show", "headings", "-height",
            14, "-yscrollcommand", tk::Arg{scroll, "set"}});
  // A heading's click orders the list by its column (saved_order.h), again the other way.
  for (const SavedColumn& c : kSavedColumns)
    tk_.call({P::kList, "heading", c.name, "-anchor", "w", "-command",
              tk::Arg{"::czt::notebook_sort", c.name}});
  show_sort_marks();
  tk_.call({P::kList, "column", "lookups", "-anchor", "e"});
  tk_.call({"pack", scroll, "-side", "right", "-fill", "y"});
  tk_.call({"pack", P::kList, "-side", "left", "-fill", "both", "-expand", 1});
  tk_.call(
      {"ttk::label", P::kNoMatch, "-text", "該当する単語はありません", "-foreground", "gray40"});

  // The history.
  tk_.call({"ttk::frame", P::kHistoryTab, "-padding", 6});
  tk_.call({P::kTabs, "add", P::kHistoryTab, "-text", "検索の履歴", "-underline", 0});
  const std::string history_buttons = std::string(P::kHistoryTab) + ".buttons";
  tk_.call({"ttk::frame", history_buttons});
  tk_.set_var(kKeepVar, store_.keeps_history() ? "1" : "0");
  tk_.call({"ttk::checkbutton", P::kKeepHistory, "-text", "履歴を残す", "-variable", kKeepVar,
            "-command", "::czt::notebook_keep"});
  tk_.call({"ttk::button", P::kClearHistory, "-text", "履歴を消去", "-command",
            "::czt::notebook_clear_history"});
  tk_.call({"pack", P::kKeepHistory, "-side", "left", "-padx", tk::Arg{0, 12}});
  tk_.call({"pack", P::kClearHistory, "-side", "left"});
  tk_.call({"pack", history_buttons, "-side", "bottom", "-fill", "x", "-pady", tk::Arg{6, 0}});
  const std::string history_scroll = std::string(P::kHistoryTab) + ".scroll";
  tk_.call({"ttk::scrollbar", history_scroll, "-orient", "vertical", "-command",
            tk::Arg{P::kHistoryList, "yview"}});
  tk_.call({"ttk::treeview", P::kHistoryList, "-columns",
            tk::Arg{"word", "base", "lookups", "date"}, "-show", "headings", "-height", 14,
            "-selectmode", "browse", "-yscrollcommand", tk::Arg{history_scroll, "set"}});
  const std::vector<std::pair<const char*, const char*>> history_columns = {
      {"word", "単語"}, {"base", "原形"}, {"lookups", "回数"}, {"date", "検索日"}};
  for (const auto& [column, heading] : history_columns)
    tk_.call({P::kHistoryList, "heading", column, "-text", heading, "-anchor", "w"});
  tk_.call({P::kHistoryList, "column", "lookups", "-anchor", "e"});
  tk_.call({"pack", history_scroll, "-side", "right", "-fill", "y"});
  tk_.call({"pack", P::kHistoryList, "-side", "left", "-fill", "both", "-expand", 1});

  tk_.set_var(kStatusVar, "");
  // As the main window's: one character wide, filled out to the window's width, so
  // no message resizes the window.
  tk_.call({"ttk::label", P::kStatus, "-textvariable", kStatusVar, "-anchor", "w", "-width", 1});
  tk_.call({"pack", P::kStatus, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 8}});
  tk_.call({"ttk::button", P::kCancelExport, "-text", "中止", "-command",
            "::czt::notebook_cancel_export"});

  tk_.call({"ttk::button", P::kUndoButton, "-text", "元に戻す", "-command", "::czt::notebook_undo",
            "-state", "disabled"});
  tk_.call({"pack", P::kUndoButton, "-side", "right", "-before", P::kStatus, "-padx", 10, "-pady",
            tk::Arg{0, 8}});

  bind_keys();
  built_ = true;
  apply_fonts();
}

// Each command the window's buttons and keys call is a method; the names are the
// program's own.
void NotebookWindow::define_commands() {
  using Method = void (NotebookWindow::*)();
  const std::pair<const char*, Method> commands[] = {
      {"::czt::notebook_close", &NotebookWindow::close},
      {"::czt::notebook_open", &NotebookWindow::open_selected},
      {"::czt::notebook_delete", &NotebookWindow::delete_selected},
      {"::czt::notebook_anki", &NotebookWindow::add_selected_to_anki},
      {"::czt::notebook_export", &NotebookWindow::choose_export_file},
      {"::czt::notebook_cancel_export", &NotebookWindow::cancel_export},
      {"::czt::notebook_filter", &NotebookWindow::fill_list},
      {"::czt::notebook_into_list", &NotebookWindow::move_into_list},
      {"::czt::notebook_history_open", &NotebookWindow::look_up_selected_history},
      {"::czt::notebook_keep", &NotebookWindow::apply_keep_switch},
      {"::czt::notebook_deck", &NotebookWindow::keep_deck},
      {"::czt::notebook_clear_history", &NotebookWindow::clear_history},
      {"::czt::notebook_undo", &NotebookWindow::undo},
  };
  for (const auto& command : commands) {
    tk_.define(command.first, [this, method = command.second](const std::vector<std::string>&) {
      (this->*method)();
    });
  }
  tk_.define("::czt::notebook_sort", [this](const std::vector<std::string>& args) {
    for (const SavedColumn& c : kSavedColumns)
      if (!args.empty() && args.front() == c.name) sort_by(c.order);
  });
}

void NotebookWindow::sort_by(SavedOrder order) {
  descending_ = order == order_ ? !descending_ : first_descending(order);
  order_ = order;
  show_sort_marks();
  refresh();
}

void NotebookWindow::show_sort_marks() {
  if (!tk_.exists(P::kList)) return;
  for (const SavedColumn& c : kSavedColumns) {
    std::string heading = c.heading;
    if (c.order == order_) heading += descending_ ? " ▼" : " ▲";
    tk_.call({P::kList, "heading", c.name, "-text", heading});
  }
}

// The window's keys (the main window's are bound in window_keys.cc).
void NotebookWindow::bind_keys() {
  tk_.call({"wm", "protocol", P::kTop, "WM_DELETE_WINDOW", "::czt::notebook_close"});
  tk_.call({"bind", P::kTop, "<Escape>", "::czt::notebook_close"});
  tk_.call({"bind", P::kFilter, "<KeyRelease>", "::czt::notebook_filter"});
  tk_.call({"bind", P::kFilter, "<<Paste>>", "+after idle ::czt::notebook_filter"});
  tk_.call({"bind", P::kFilter, "<Down>", "::czt::notebook_into_list; break"});
  // The entry's class binds Ctrl+A to the line start; as in the word field, it selects.
  tk_.call({"bind", P::kFilter, "<Control-a>", "%W selection range 0 end; %W icursor end; break"});
  tk_.call(
      {"bind", P::kFilter, "<Return>", "::czt::notebook_into_list; ::czt::notebook_open; break"});
  tk_.call({"bind", P::kDeck, "<Return>", "::czt::notebook_deck; break"});
  tk_.call({"bind", P::kDeck, "<FocusOut>", "::czt::notebook_deck"});
  tk_.call({"bind", P::kList, "<Return>", "::czt::notebook_open; break"});
  tk_.call({"bind", P::kList, "<Double-Button-1>", "::czt::notebook_open"});
  tk_.call({"bind", P::kList, "<Delete>", "::czt::notebook_delete"});
  tk_.call({"bind", P::kHistoryList, "<Return>", "::czt::notebook_history_open; break"});
  tk_.call({"bind", P::kHistoryList, "<Double-Button-1>", "::czt::notebook_history_open"});
  tk_.call({"bind", P::kTop, "<Control-z>", "::czt::notebook_undo"});
  bind_zoom_keys(tk_, P::kTop);
}

void NotebookWindow::move_into_list() {
  const std::vector<std::string> items = tk_.call_list({P::kList, "children", ""});
  if (items.empty()) return;
  tk_.call({"focus", P::kList});
  if (tk_.call({P::kList, "selection"}).empty()) {
    tk_.call({P::kList, "selection", "set", items.front()});
    tk_.call({P::kList, "focus", items.front()});
  }
}

void NotebookWindow::look_up_selected_history() {
  const std::vector<std::string> selected = tk_.call_list({P::kHistoryList, "selection"});
  if (selected.empty()) return;
  const std::vector<std::string> values =
      tk_.call_list({P::kHistoryList, "item", selected.front(), "-values"});
  if (!values.empty() && actions_.look_up) actions_.look_up(values.front());
}

void NotebookWindow::apply_keep_switch() {
  const bool keep = tk_.get_var(kKeepVar) == "1";
  if (store_.set_keeps_history(keep)) {
    message(keep ? "履歴を残します。" : "これからの検索は履歴に残しません。");
  } else {
    if (const auto problem = store_.take_problem()) message(app::problem_text(*problem));
    tk_.set_var(kKeepVar, store_.keeps_history() ? "1" : "0");
  }
}

std::string NotebookWindow::deck() {
  const std::string kept = store_.anki_deck();
  if (!built_ || !tk_.exists(P::kDeck)) return chosen_deck(kept, anki_.deck);
  const std::string typed = tk_.call({P::kDeck, "get"});
  const std::string deck = chosen_deck(typed, anki_.deck);
  if (deck != chosen_deck(kept, anki_.deck)) {
    // Kept as typed, trimmed; an empty field keeps no deck, so the default holds.
    const std::string line = text::one_line(typed);
    if (store_.set_anki_deck(std::string(text::trim_white_space(line)))) {
      message("Ankiのデッキを「" + text::cut_line(deck, kMaxEntryNameChars) + "」にしました。");
    } else if (const auto problem = store_.take_problem()) {
      message(app::problem_text(*problem));
    }
  }
  if (typed != deck) {
    tk_.call({P::kDeck, "delete", 0, "end"});
    tk_.call({P::kDeck, "insert", 0, deck});
  }
  return deck;
}

void NotebookWindow::keep_deck() { deck(); }

void NotebookWindow::clear_history() {
  // The counts go with the history, and come back with it.
  std::vector<notebook::HistoryEntry> cleared = store_.history();
  std::vector<notebook::LookupCount> counts = store_.lookup_counts();
  if (store_.clear_history()) {
    if (cleared.empty() && counts.empty()) {
      message("履歴を消去しました。");
    } else {
      message("履歴を消去しました。" + std::string(kUndoHint));
      set_undo(Undo{{}, std::move(cleared), std::move(counts)});
    }
    if (actions_.history_cleared) actions_.history_cleared();
  } else if (const auto problem = store_.take_problem()) {
    message(app::problem_text(*problem));
  }
  refresh_history();
  refresh();  // the saved words' counts went with the history
}

void NotebookWindow::apply_fonts() {
  if (!built_ || !tk_.exists(P::kTop)) return;
  // The lists in the table's fonts, which zoom; the rest as the main window's buttons.
  const tk::Arg small{view::ui_font_family(tk_), 14};
  tk_.call({"ttk::style", "configure", "Czt.Treeview", "-font", kListFonts.lines, "-rowheight",
            view::list_row_height(tk_, kListFonts)});
  tk_.call({"ttk::style", "configure", "Czt.Treeview.Heading", "-font", kListFonts.headings});
  for (const char* style : {"Czt.TButton", "Czt.TCheckbutton", "Czt.TNotebook.Tab"})
    tk_.call({"ttk::style", "configure", style, "-font", small});
  for (const char* list : {P::kList, P::kHistoryList})
    tk_.call({list, "configure", "-style", "Czt.Treeview"});
  for (const char* button : {P::kOpenButton, P::kDeleteButton, P::kExportButton, P::kAnkiButton,
                             P::kClearHistory, P::kUndoButton})
    tk_.call({button, "configure", "-style", "Czt.TButton"});
  tk_.call({P::kDeck, "configure", "-font", small});
  tk_.call({P::kKeepHistory, "configure", "-style", "Czt.TCheckbutton"});
  tk_.call({P::kTabs, "configure", "-style", "Czt.TNotebook"});
  tk_.call({P::kFilter, "configure", "-font", kListFonts.lines});
  tk_.call({P::kNoMatch, "configure", "-font", kListFonts.lines});
  for (const std::string label : {std::string(P::kSavedTab) + ".top.label",
                                  std::string(P::kDeckLabel), std::string(P::kStatus)})
    tk_.call({label, "configure", "-font", small});
}

void NotebookWindow::fonts_changed() {
  if (!built_ || !tk_.exists(P::kTop)) return;
  apply_fonts();
  fit_columns();
  fit_history_columns(store_.lookup_counts(kMaxListed));
}

void NotebookWindow::fit_columns() {
  std::vector<std::string> words, bases, meanings;
  for (const notebook::SavedLine& line : lines_) {
    words.push_back(line.word);
    bases.push_back(text::without_hyphenation(line.base_form));
    meanings.push_back(line.meaning);
  }
  // Each heading as wide as it is with the order's mark, which any of them may get.
  view::fit_list_columns(tk_, P::kList, kListFonts,
                         {{"word", "単語 ▼", std::move(words), kWordChars},
                          {"base", "原形 ▼", std::move(bases), kWordChars},
                          {"meaning", "意味 ▼", std::move(meanings), kMeaningChars, true},
                          {"lookups", "回数 ▼", {kCountSample}, kWordChars},
                          {"date", "保存日 ▼", {kDateSample}, kWordChars}});
}

void NotebookWindow::fit_history_columns(const std::vector<notebook::LookupCount>& counts) {
  std::vector<std::string> words, bases;
  for (const notebook::LookupCount& c : counts) {
    words.push_back(c.word);
    bases.push_back(text::without_hyphenation(c.base_form));
  }
  view::fit_list_columns(tk_, P::kHistoryList, kListFonts,
                         {{"word", "単語", std::move(words), kWordChars, true},
                          {"base", "原形", std::move(bases), kWordChars},
                          {"lookups", "回数", {kCountSample}, kWordChars},
                          {"date", "検索日", {kDateSample}, kWordChars}});
}

void NotebookWindow::refresh() {
  lines_ = store_.saved_lines();  // the latest saved first
  if (order_ != SavedOrder::kSavedAt || !descending_) sort_saved_lines(lines_, order_, descending_);
  if (!built_) return;
  fit_columns();
  fill_list();
}

void NotebookWindow::fill_list() {
  if (!built_ || !tk_.exists(P::kTop)) return;
  const std::string filter = tk_.call({P::kFilter, "get"});
  const std::vector<std::string> selected = tk_.call_list({P::kList, "selection"});
  tk_.call({P::kList, "delete", tk::Arg::list(tk_.call_list({P::kList, "children", ""}))});
  size_t matching = 0;
  for (const notebook::SavedLine& line : lines_) {
    if (!matches_filter(line, filter)) continue;
    if (++matching > kMaxListed) continue;
    tk_.call({P::kList, "insert", "", "end", "-id", item_id(line.id), "-values",
              tk::Arg{line.word, text::without_hyphenation(line.base_form), line.meaning,
                      line.lookups > 0 ? std::to_string(line.lookups) : std::string(),
                      app::date_text(line.saved_at)}});
  }
  // An empty list under a filter says so: the saved words are not lost.
  if (matching == 0 && !text::trim_white_space(filter).empty()) {
    tk_.call(
        {"place", P::kNoMatch, "-in", P::kList, "-relx", 0.5, "-rely", 0.5, "-anchor", "center"});
  } else {
    tk_.call({"place", "forget", P::kNoMatch});
  }
  if (matching > kMaxListed) {
    const bool newest = order_ == SavedOrder::kSavedAt && descending_;
    message((newest ? "新しい " : "並べた順に ") + std::to_string(kMaxListed) +
            " 語を表示しています（全 " + std::to_string(matching) +
            " 語。絞り込みで全体から探せます）。");
  }
  std::vector<std::string> kept;
  for (const std::string& id : selected)
    if (tk_.call({P::kList, "exists", id}) == "1") kept.push_back(id);
  if (!kept.empty()) tk_.call({P::kList, "selection", "set", tk::Arg::list(kept)});
}

void NotebookWindow::refresh_history() {
  if (!built_ || !tk_.exists(P::kTop)) return;
  tk_.call(
      {P::kHistoryList, "delete", tk::Arg::list(tk_.call_list({P::kHistoryList, "children", ""}))});
  // Each entry once, the latest looked up first, with how often and the word last typed.
  const std::vector<notebook::LookupCount> counts = store_.lookup_counts(kMaxListed);
  fit_history_columns(counts);
  for (const notebook::LookupCount& c : counts)
    tk_.call({P::kHistoryList, "insert", "", "end", "-values",
              tk::Arg{c.word, text::without_hyphenation(c.base_form), std::to_string(c.count),
                      app::date_text(c.last_looked_up_at)}});
  tk_.set_var(kKeepVar, store_.keeps_history() ? "1" : "0");
}

std::vector<std::int64_t> NotebookWindow::listed_ids() {
  std::vector<std::int64_t> ids;
  if (!built_) return ids;
  for (const std::string& item : tk_.call_list({P::kList, "children", ""}))
    ids.push_back(entry_id(item));
  return ids;
}

void NotebookWindow::open_selected() {
  const std::vector<std::string> selected = tk_.call_list({P::kList, "selection"});
  if (selected.empty()) {
    message("開く単語を選んでください。");
    return;
  }
  const std::optional<notebook::SavedEntry> entry = store_.saved(entry_id(selected.front()));
  if (!entry) {
    message("この単語は単語帳から読めませんでした。");
    return;
  }
  if (actions_.open) actions_.open(*entry);
}

void NotebookWindow::add_selected_to_anki() {
  const std::vector<std::string> selected = tk_.call_list({P::kList, "selection"});
  if (selected.empty()) {
    message("Ankiに追加する単語を選んでください。");
    return;
  }
  // All the selected entries go in one conversation: a form that two of them share
  // has its sound stored once.
  std::vector<notebook::SavedEntry> entries;
  for (const std::string& item : selected)
    if (std::optional<notebook::SavedEntry> entry = store_.saved(entry_id(item)))
      entries.push_back(std::move(*entry));
  if (entries.empty()) {
    message("この単語は単語帳から読めませんでした。");
    return;
  }
  if (actions_.add_to_anki) actions_.add_to_anki(std::move(entries), deck());
}

void NotebookWindow::delete_selected() {
  const std::vector<std::string> selected = tk_.call_list({P::kList, "selection"});
  if (selected.empty()) {
    message("削除する単語を選んでください。");
    return;
  }
  // Each entry is read whole before it goes, so that undo() can put it back.
  std::vector<notebook::SavedEntry> removed;
  for (const std::string& item : selected) {
    const std::int64_t id = entry_id(item);
    std::optional<notebook::SavedEntry> entry = store_.saved(id);
    if (entry && store_.remove(id)) removed.push_back(std::move(*entry));
  }
  const size_t count = removed.size();
  if (count > 0) set_undo(Undo{std::move(removed), {}, {}});
  if (const auto problem = store_.take_problem()) {
    message(app::problem_text(*problem));
  } else {
    message(std::to_string(count) + " 語を削除しました。" + (count > 0 ? kUndoHint : ""));
  }
  // The focus stays in the list: on the line after the first removed one, else before it.
  const std::vector<std::string> before = tk_.call_list({P::kList, "children", ""});
  auto removed_line = [&](const std::string& item) {
    return std::find(selected.begin(), selected.end(), item) != selected.end();
  };
  const auto first = std::find_if(before.begin(), before.end(), removed_line);
  std::string next;
  if (auto after = std::find_if_not(first, before.end(), removed_line); after != before.end()) {
    next = *after;
  } else if (auto earlier =
                 std::find_if_not(std::make_reverse_iterator(first), before.rend(), removed_line);
             earlier != before.rend()) {
    next = *earlier;
  }
  refresh();
  if (actions_.saved_changed) actions_.saved_changed();
  if (!next.empty() && tk_.call({P::kList, "exists", next}) == "1") {
    tk_.call({P::kList, "selection", "set", next});
    tk_.call({P::kList, "focus", next});
    tk_.call({P::kList, "see", next});
  }
}

void NotebookWindow::undo() {
  if (!undo_) {
    message("元に戻す削除・消去はありません。");
    return;
  }
  if (!undo_->entries.empty()) {
    if (!store_.restore(undo_->entries)) {
      if (const auto problem = store_.take_problem()) message(app::problem_text(*problem));
      return;  // kept, to be tried again
    }
    std::vector<std::string> items;
    for (const notebook::SavedEntry& e : undo_->entries) items.push_back(item_id(e.id));
    message("削除した " + std::to_string(undo_->entries.size()) + " 語を元に戻しました。");
    set_undo(std::nullopt);
    refresh();
    if (actions_.saved_changed) actions_.saved_changed();
    // The entries put back are selected, where their old ids still name them.
    std::vector<std::string> back;
    for (const std::string& item : items)
      if (tk_.call({P::kList, "exists", item}) == "1") back.push_back(item);
    if (!back.empty()) {
      tk_.call({P::kList, "selection", "set", tk::Arg::list(back)});
      tk_.call({P::kList, "see", back.front()});
    }
    return;
  }
  if (!store_.restore_history(undo_->history, undo_->counts)) {
    if (const auto problem = store_.take_problem()) message(app::problem_text(*problem));
    return;
  }
  message("消去した履歴を元に戻しました。");
  set_undo(std::nullopt);
  refresh_history();
  refresh();  // the saved words' counts came back too
  if (actions_.history_restored) actions_.history_restored();
}

void NotebookWindow::set_undo(std::optional<Undo> undo) {
  undo_ = std::move(undo);
  if (built_ && tk_.exists(P::kUndoButton))
    tk_.call({P::kUndoButton, "configure", "-state", undo_ ? "normal" : "disabled"});
}

bool NotebookWindow::export_to(const std::filesystem::path& file) {
  if (export_.running()) {
    message(kExportRunningText);
    return false;
  }
  const std::string filter = built_ && tk_.exists(P::kTop) ? tk_.call({P::kFilter, "get"}) : "";
  const std::u8string name = file.filename().u8string();
  const std::string file_name(name.begin(), name.end());
  AnkiExportJob job{
      store_.path(),
      [filter](const notebook::SavedLine& line) { return matches_filter(line, filter); }, file,
      deck()};
  export_.start(
      std::move(job),
      [this](std::size_t done, std::size_t total) { message(export_progress_text(done, total)); },
      [this, file_name](const AnkiExportOutcome& outcome) { export_finished(outcome, file_name); });
  message(export_progress_text(0, 0));
  if (built_ && tk_.exists(P::kTop)) {
    export_busy_ = std::make_unique<BusyCursor>(tk_, P::kTabs);
    tk_.call({"pack", P::kCancelExport, "-before", P::kStatus, "-side", "right", "-padx",
              tk::Arg{0, 10}, "-pady", tk::Arg{0, 8}});
    tk_.call({"focus", P::kCancelExport});
  }
  return true;
}

void NotebookWindow::cancel_export() { export_.cancel(); }

void NotebookWindow::export_finished(const AnkiExportOutcome& outcome,
                                     const std::string& file_name) {
  export_busy_.reset();
  if (built_ && tk_.exists(P::kTop)) {
    const bool had_focus = tk_.call({"focus"}) == P::kCancelExport;
    tk_.call({"pack", "forget", P::kCancelExport});
    if (had_focus) tk_.call({"focus", P::kFilter});
  }
  switch (outcome.kind) {
    case AnkiExportOutcome::Kind::kWritten:
      message(export_written_text(outcome.words, file_name));
      break;
    case AnkiExportOutcome::Kind::kCancelled:
      message(kExportCancelledText);
      break;
    case AnkiExportOutcome::Kind::kNotebookUnreadable:
      message(kExportUnreadableText);
      break;
    case AnkiExportOutcome::Kind::kFileFailed:
      message(export_failed_text(outcome.error, file_name));
      break;
  }
}

void NotebookWindow::choose_export_file() {
  const std::string file =
      tk_.call({"tk_getSaveFile", "-parent", P::kTop, "-title", "Anki用に書き出し", "-initialfile",
                anki_.export_file_name, "-defaultextension", ".txt", "-filetypes",
                tk::Arg{tk::Arg{"テキスト", ".txt"}, tk::Arg{"すべてのファイル", "*"}}});
  if (file.empty()) return;
  export_to(std::filesystem::path(std::u8string(file.begin(), file.end())));
}

void NotebookWindow::message(const std::string& text) {
  if (built_) tk_.set_var(kStatusVar, text);
}

}  // namespace app
