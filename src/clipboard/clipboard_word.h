// The word a clipboard text offers to the word field. Toolkit-free.
//
// A word copied out of a sentence comes with what stood around it: the comma after
// it, the quotes or brackets around it, the space a double-click took along
// ("Voda, ", "„kůň“", "(pes)."). None of that can belong to a Czech word, and the
// site finds nothing for "Voda,": both ways from the clipboard into the word field
// (the clipboard watch and pasting) take the text without white space and these
// marks at either end. What stands inside stays as it is: inner spaces, line breaks,
// a hyphen or a full stop between letters.
#pragma once

#include <string>
#include <string_view>

namespace clipboard {

// `text` without white space and surrounding marks at either end: , . ; : ! ?
// quotes („ “ ” ‚ ‘ ’ " ' « ») and brackets ( ), the ellipsis, and the Japanese
// text's own commas, full stops and brackets (、 。 「 」 『 』 （ ）), in which a
// learner's notes quote a Czech word. Empty when nothing else is there. The result
// points into `text`.
std::string_view clipboard_word(std::string_view text);

}  // namespace clipboard
