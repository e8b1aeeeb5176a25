// The text on the system clipboard, as the paste key and the clipboard watch take it.
//
// Asked for as UTF8_STRING first, then as STRING (Latin-1 by definition). Tk's
// `clipboard get` reads the bytes of an UTF8_STRING that are no UTF-8 as Latin-1
// letters before the program sees them ("ze\xFFna" as "zeÿna"), so that they could
// no longer be told from a real "ÿ"; `selection get` hands them over as they came,
// and the bridge turns each ill-formed sequence into one U+FFFD (tk/interp.h).
#pragma once

#include <optional>
#include <string>

#include "tk/interp.h"

namespace clipboard {

// The CLIPBOARD selection's text on the display of `window`; nothing when the
// clipboard has no owner or no text.
std::optional<std::string> clipboard_text(tk::Interp& tk, const std::string& window);

}  // namespace clipboard
