// The columns of a list (a ttk::treeview) sized to what they hold, in the fonts the
// list shows them in: each as wide as its heading and its widest text, up to a
// limit; one column may take the room left over, and it is never narrower than any
// other. Lists of the same kind share one layout this way, whatever columns they have.
#pragma once

#include <string>
#include <vector>

#include "tk/interp.h"

namespace view {

struct ListColumn {
  std::string id;                  // the treeview's column name
  std::string heading;             // its heading's text
  std::vector<std::string> texts;  // what its lines show
  int most_chars = 20;             // the widest it gets from its texts, in widths of "0"
  bool stretch = false;            // takes the room the window gives beyond the others
};

// The fonts a list shows its lines and headings in (named fonts, or descriptions).
struct ListFonts {
  std::string lines;
  std::string headings;
};

// Sets the width of each of `columns` of `tree`. Only the longest texts of a column
// (by characters) are measured: a list of a thousand lines costs a few measurements
// per column. Throws tk::Error.
void fit_list_columns(tk::Interp& tk, const std::string& tree, const ListFonts& fonts,
                      const std::vector<ListColumn>& columns);

// The treeview style's row height for `fonts.lines`: its line spacing and a margin.
int list_row_height(tk::Interp& tk, const ListFonts& fonts);

}  // namespace view
