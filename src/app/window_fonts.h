// The named fonts of the program's windows, made by the main window at its start.
// The notebook window shows its lists in the table's fonts, so that both windows
// zoom together (view/font_zoom.h).
#pragma once

namespace app {

// Tk font name of the word label, word field and fetch button: the window's family
// (view/ui_font.h), 18 bold.
inline constexpr const char* kFont = "czt_font";

// Tk font name of the lemma line: the window's family, 16 bold; it zooms with the cells
// (view::kCellFont).
inline constexpr const char* kLemmaFont = "czt_lemma_font";

}  // namespace app
