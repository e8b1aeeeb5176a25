// A dialog's text broken into lines by the rules of Japanese text. Toolkit-free.
//
// The toolkit's message box wraps a long line wherever the width runs out: a line
// may then start with "。", and a URL may be cut anywhere ("slov" | "o="). The
// dialogs break their text themselves, measured with the box's font, so that every
// line fits and the box never wraps:
//   - a line breaks at a space, or between two characters of which one is
//     Japanese (or another wide script), never inside a Latin word;
//   - no line starts with a closing mark (。、，．」』）！？・：；ー and their like, small
//     kana) and none ends with an opening one (「『（ and their like), the rule that
//     Japanese typesetting calls kinsoku;
//   - a URL (from "http://" or "https://" to the next space) stays whole on the line
//     where it begins if it fits there, else starts a line of its own; only a URL
//     too wide for any line breaks, and then only after "/", "?", "&" or "=";
//   - a piece that is too wide for a line by itself (a word, a part of a URL) is
//     the one thing cut where the width runs out, still never before a closing mark.
// The text's own line breaks stay; spaces at a break are dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// The width of one line of text, in pixels.
using MeasureLine = std::function<int(std::string_view line)>;

// No line may start with `c`.
bool is_closing_mark(char32_t c);
// No line may end with `c`.
bool is_opening_mark(char32_t c);

// `text` with line breaks put in so that `measure` finds no line wider than `width`
// (a single character wider than `width` stands on a line alone).
std::string break_dialog_lines(std::string_view text, int width, const MeasureLine& measure);

}  // namespace app
