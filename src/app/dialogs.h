// The toolkit's standard modal message boxes with one OK button, owned by the
// main window. Each call returns when the user has dismissed the dialog.
//
// The text is broken into lines here (dialog_lines.h), measured with the box's own
// fonts against the width at which the box wraps, so the box never wraps a line
// itself: no line starts with "。", and a URL is not cut anywhere.
#pragma once

#include <string_view>

#include "tk/interp.h"

namespace app {

void show_warning(tk::Interp& tk, std::string_view title, std::string_view text);
void show_info(tk::Interp& tk, std::string_view title, std::string_view text);
void show_error(tk::Interp& tk, std::string_view title, std::string_view text);

}  // namespace app
