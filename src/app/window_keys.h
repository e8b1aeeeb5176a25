// Every key of the main window is bound here; the modules whose work a key starts
// only register the command it calls.
//
//   Return                    looks the word in the word field up (kLookUpCommand)
//   Ctrl+C                    copies the word marked in the table
//                             (view::kCopyWordCommand, view/word_selection.h)
//
// Keys that help around the word field and the table's size; none of them starts
// a lookup:
//   Escape                    empties the word field and gives it the focus
//   Ctrl+L                    gives the word field the focus, its text selected
//   Ctrl+A (in the word field) selects the whole text (not the line start)
//   Ctrl+plus / Ctrl+=        enlarges the table's text one step
//   Ctrl+minus                shrinks it one step
//   Ctrl+0                    back to the size at start
// The keypad's +, - and 0 with Ctrl do the same. Shift may be held (on a JIS
// keyboard plus is Shift+;).
//
// On a candidate or a word meant (a choice of a view::ButtonBlock, which has the
// focus when the block shows):
//   Return (or Space)         picks the focused choice, instead of the lookup above
//   Left / Right              moves the focus to the choice before / after it
//   a letter                  starts a new word in the word field with it
//
// Beside them, the keys that copy the table and go back to earlier words:
//   Ctrl+Shift+C              copies the shown table (Ctrl+C keeps copying the word)
//   Alt+Left / Alt+Right      looks up the previous / next word again; so do the
//                             mouse's back and forward buttons (X buttons 8 and 9)
//   Up / Down (in the word field)  steps through the earlier words, newest first
//
// And the notebook's:
//   Ctrl+S                    saves the shown entry (kSaveEntryCommand)
//   Ctrl+B                    opens the notebook window (kOpenNotebookCommand)
//
// And the voice's:
//   Ctrl+P                    says the marked word, else the typed or the base form
//                             (kSpeakCommand, as the pronunciation line's ▶ button)
// The notebook window's own keys (Escape, Delete, Return in its lists, Ctrl+Z) are
// bound by that window (app/notebook_window.h), on its widgets; the zoom keys work
// there too.
#pragma once

#include <functional>
#include <string>

#include "tk/interp.h"
#include "view/font_zoom.h"

namespace app {

// The lookup of the word field's word, registered by the main window (the fetch
// button runs it too).
inline constexpr const char* kLookUpCommand = "::czt::get_declension";

// The notebook's commands, registered by the main window (its buttons run them too).
inline constexpr const char* kSaveEntryCommand = "::czt::save_entry";
inline constexpr const char* kOpenNotebookCommand = "::czt::open_notebook";

// Binds Return, Ctrl+C and the keys around the word field and the table's size on
// the main window `root`, and the keys on a choice; `entry` is the word field. `zoom`
// outlives the window.
void bind_window_keys(tk::Interp& tk, const std::string& root, const std::string& entry,
                      view::FontZoom& zoom);

// Binds the zoom keys alone on another window (`window`, a toplevel): the notebook's
// lists show the table's fonts. bind_window_keys() must have run.
void bind_zoom_keys(tk::Interp& tk, const std::string& window);

// What the copy and history keys run.
struct CopyAndHistoryActions {
  std::function<void()> copy_table;
  std::function<void()> back;
  std::function<void()> forward;
  std::function<void()> older_word;
  std::function<void()> newer_word;
};

// Binds those keys and mouse buttons on the main window `root`; Up and Down on the
// word field `entry` only.
void bind_copy_and_history_keys(tk::Interp& tk, const std::string& root, const std::string& entry,
                                CopyAndHistoryActions actions);

// Binds Ctrl+S and Ctrl+B on the main window `root`.
void bind_notebook_keys(tk::Interp& tk, const std::string& root);

// Saying a word, registered by the main window (the ▶ button runs it too).
inline constexpr const char* kSpeakCommand = "::czt::speak_word";

// Binds Ctrl+P on the main window `root`.
void bind_speech_key(tk::Interp& tk, const std::string& root);

}  // namespace app
