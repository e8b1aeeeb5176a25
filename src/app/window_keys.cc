#include "app/window_keys.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/clipboard_text.h"
#include "clipboard/clipboard_word.h"
#include "text/utf8.h"
#include "view/button_block.h"
#include "view/word_selection.h"

namespace app {

void bind_window_keys(tk::Interp& tk, const std::string& root, const std::string& entry,
                      view::FontZoom& zoom) {
  tk.define("::czt::clear_word_field", [&tk, entry](const std::vector<std::string>&) {
    tk.call({entry, "delete", 0, "end"});
    tk.call({"focus", entry});
  });
  tk.define("::czt::focus_word_field", [&tk, entry](const std::vector<std::string>&) {
    tk.call({"focus", entry});
    tk.call({entry, "selection", "range", 0, "end"});
    tk.call({entry, "icursor", "end"});
  });
  tk.define("::czt::select_word_field", [&tk, entry](const std::vector<std::string>&) {
    tk.call({entry, "selection", "range", 0, "end"});
    tk.call({entry, "icursor", "end"});
  });
  tk.define("::czt::zoom_in",
            [&zoom](const std::vector<std::string>&) { zoom.zoom(view::Zoom::kEnlarge); });
  tk.define("::czt::zoom_out",
            [&zoom](const std::vector<std::string>&) { zoom.zoom(view::Zoom::kShrink); });
  tk.define("::czt::zoom_reset",
            [&zoom](const std::vector<std::string>&) { zoom.zoom(view::Zoom::kReset); });

  // On the main window, each key press reaches its handler once, wherever the focus is.
  tk.call({"bind", root, "<Return>", kLookUpCommand});
  tk.call({"bind", root, "<Control-c>", view::kCopyWordCommand});
  tk.call({"bind", root, "<Escape>", "::czt::clear_word_field"});
  tk.call({"bind", root, "<Control-l>", "::czt::focus_word_field"});
  bind_zoom_keys(tk, root);
  // The entry's class binds Ctrl+A to the line start; `break` keeps it from running.
  tk.call({"bind", entry, "<Control-a>", "::czt::select_word_field; break"});
  // On X11 the entry's class pastes beside a selection; as in every desktop text
  // field, the pasted text replaces it here. What is pasted is the clipboard's word,
  // as the clipboard watch takes it: "Voda, " copied from a sentence gives "Voda". A
  // clipboard without text, or with nothing but blanks and marks, changes nothing.
  tk.define("::czt::paste_word", [&tk, entry](const std::vector<std::string>&) {
    const std::optional<std::string> text = clipboard::clipboard_text(tk, entry);
    const std::string_view pasted = text ? clipboard::clipboard_word(*text) : std::string_view();
    if (pasted.empty()) return;
    if (tk.call({entry, "selection", "present"}) == "1") {
      tk.call({entry, "icursor", "sel.first"});
      tk.call({entry, "delete", "sel.first", "sel.last"});
    }
    tk.call({entry, "insert", "insert", pasted});
    tk.call({entry, "xview", "insert"});
  });
  tk.call({"bind", entry, "<<Paste>>", "::czt::paste_word; break"});

  // A choice's Return ends there. Left and Right go on to the window, whose Alt+Left
  // and Alt+Right step through the history; Space presses the button by its class.
  tk.define("::czt::choice_step", [&tk](const std::vector<std::string>& a) {
    if (a.size() != 2) return;
    const std::vector<std::string> row =
        tk.call_list({"winfo", "children", tk.call({"winfo", "parent", a[0]})});
    const auto at = std::find(row.begin(), row.end(), a[0]);
    if (at == row.end()) return;
    const long next = (at - row.begin()) + std::stol(a[1]);
    if (next >= 0 && next < static_cast<long>(row.size()))
      tk.call({"focus", row[static_cast<size_t>(next)]});
  });
  // Keys that type nothing (arrows, Tab, Ctrl with a letter) and Space are left to
  // the bindings that follow; a letter replaces the word field's text, as typing
  // over a selection would.
  tk.define("::czt::choice_typed", [&tk, entry](const std::vector<std::string>& a) {
    if (a.size() != 1) return;
    const std::u32string typed = text::to_utf32(a[0]);
    if (typed.size() != 1 || !u_isgraph(static_cast<UChar32>(typed[0]))) return;
    tk.call({"focus", entry});
    tk.call({entry, "delete", 0, "end"});
    tk.call({entry, "insert", "end", a[0]});
    tk.call({entry, "icursor", "end"});
  });
  tk.call({"bind", view::kChoiceTag, "<Return>", "%W invoke; break"});
  tk.call({"bind", view::kChoiceTag, "<Left>", "::czt::choice_step %W -1"});
  tk.call({"bind", view::kChoiceTag, "<Right>", "::czt::choice_step %W 1"});
  tk.call({"bind", view::kChoiceTag, "<KeyPress>", "::czt::choice_typed %A"});
}

void bind_zoom_keys(tk::Interp& tk, const std::string& window) {
  for (const char* key : {"<Control-plus>", "<Control-equal>", "<Control-KP_Add>"})
    tk.call({"bind", window, key, "::czt::zoom_in"});
  for (const char* key : {"<Control-minus>", "<Control-KP_Subtract>"})
    tk.call({"bind", window, key, "::czt::zoom_out"});
  for (const char* key : {"<Control-Key-0>", "<Control-KP_0>"})
    tk.call({"bind", window, key, "::czt::zoom_reset"});
}

void bind_copy_and_history_keys(tk::Interp& tk, const std::string& root, const std::string& entry,
                                CopyAndHistoryActions actions) {
  auto run = [](std::function<void()> action) {
    return [action = std::move(action)](const std::vector<std::string>&) { action(); };
  };
  tk.define("::czt::copy_table_key", run(actions.copy_table));
  tk.define("::czt::back", run(actions.back));
  tk.define("::czt::forward", run(actions.forward));
  tk.define("::czt::older_word", run(actions.older_word));
  tk.define("::czt::newer_word", run(actions.newer_word));
  // Tk 8.6 names only buttons 1 to 5 in bindings; the X server's buttons 8 and 9 (a
  // mouse's back and forward) reach a binding of any button, with their number.
  tk.define("::czt::mouse_button",
            [back = actions.back, forward = actions.forward](const std::vector<std::string>& a) {
              if (a.size() != 1) return;
              if (a[0] == "8") back();
              if (a[0] == "9") forward();
            });

  // With Shift held the key gives the upper-case C, which Ctrl+C does not match.
  tk.call({"bind", root, "<Control-Shift-C>", "::czt::copy_table_key"});
  tk.call({"bind", root, "<Alt-Left>", "::czt::back"});
  tk.call({"bind", root, "<Alt-Right>", "::czt::forward"});
  tk.call({"bind", root, "<ButtonPress>", "::czt::mouse_button %b"});
  tk.call({"bind", entry, "<Up>", "::czt::older_word; break"});
  tk.call({"bind", entry, "<Down>", "::czt::newer_word; break"});
}

void bind_notebook_keys(tk::Interp& tk, const std::string& root) {
  tk.call({"bind", root, "<Control-s>", kSaveEntryCommand});
  tk.call({"bind", root, "<Control-b>", kOpenNotebookCommand});
}

void bind_speech_key(tk::Interp& tk, const std::string& root) {
  tk.call({"bind", root, "<Control-p>", kSpeakCommand});
}

}  // namespace app
