#include "view/button_block.h"

#include <unicode/uchar.h>

#include "text/utf8.h"
#include "view/ui_font.h"

namespace view {

ButtonBlock::ButtonBlock(tk::Interp& tk, std::string frame, std::string heading,
                         std::string command_prefix)
    : tk_(tk),
      frame_(std::move(frame)),
      heading_(std::move(heading)),
      command_prefix_(std::move(command_prefix)),
      move_command_(command_prefix_ + "_move"),
      typed_command_(command_prefix_ + "_typed") {
  tk_.define(move_command_, [this](const std::vector<std::string>& args) {
    if (args.size() != 1) return;
    const size_t index = std::stoul(args[0]);
    if (index < commands_.size()) tk_.call({"focus", button(index)});
  });
  tk_.define(typed_command_, [this](const std::vector<std::string>& args) {
    // Keys that type nothing (arrows, Tab, Ctrl with a letter) and Space, which
    // presses the button, are left to the bindings that follow.
    if (args.size() != 1 || focus_home_.empty() || !tk_.exists(focus_home_)) return;
    const std::u32string typed = text::to_utf32(args[0]);
    if (typed.size() != 1 || !u_isgraph(static_cast<UChar32>(typed[0]))) return;
    tk_.call({"focus", focus_home_});
    tk_.call({focus_home_, "delete", 0, "end"});
    tk_.call({focus_home_, "insert", "end", args[0]});
    tk_.call({focus_home_, "icursor", "end"});
  });
}

ButtonBlock::~ButtonBlock() {
  for (const std::string& name : commands_) tk_.try_call({"rename", name, ""});
  tk_.try_call({"rename", move_command_, ""});
  tk_.try_call({"rename", typed_command_, ""});
}

void ButtonBlock::show(const std::vector<Choice>& choices) {
  clear();
  tk_.call({"pack", frame_, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 6}});
  tk_.call({"label", frame_ + ".heading", "-text", heading_, "-font",
            tk::Arg{ui_font_family(tk_), 16, "bold"}});
  tk_.call({"pack", frame_ + ".heading", "-anchor", "w"});
  const std::string row = frame_ + ".row";
  tk_.call({"frame", row});
  tk_.call({"pack", row, "-anchor", "w", "-pady", tk::Arg{4, 0}});
  // Each button is packed after the one before it: a plain pack walks the row's whole
  // packing list to find its end, which makes a long row quadratic to build.
  std::string previous;
  for (size_t i = 0; i < choices.size(); ++i) {
    const std::string command = command_prefix_ + std::to_string(i);
    // The bridge runs a copy of the handler, so an action that clears this block
    // (deleting the command while it runs) keeps what it captured.
    tk_.define(command,
               [action = choices[i].action](const std::vector<std::string>&) { action(); });
    commands_.push_back(command);
    std::string button = this->button(i);
    tk_.call({"button", button, "-text", choices[i].label, "-font",
              tk::Arg{ui_font_family(tk_), 16}, "-relief", "groove", "-padx", 8, "-pady", 2,
              "-command", command});
    std::vector<tk::Arg> pack{"pack", button, "-side", "left", "-padx", tk::Arg{0, 8}, "-pady", 2};
    if (!previous.empty()) pack.insert(pack.end(), {"-after", previous});
    tk_.call(pack);
    // The button's own Return ends there: elsewhere Return looks the word field up.
    // Space presses it through the button's class binding; Left and Right keep going
    // to the window, whose Alt+Left and Alt+Right step through the history.
    tk_.call({"bind", button, "<Return>", command + "; break"});
    if (i > 0) tk_.call({"bind", button, "<Left>", move_command_ + " " + std::to_string(i - 1)});
    if (i + 1 < choices.size())
      tk_.call({"bind", button, "<Right>", move_command_ + " " + std::to_string(i + 1)});
    tk_.call({"bind", button, "<KeyPress>", typed_command_ + " %A"});
    previous = std::move(button);
  }
  if (!choices.empty()) tk_.call({"focus", this->button(0)});
}

std::string ButtonBlock::button(size_t index) const {
  return frame_ + ".row.b" + std::to_string(index);
}

void ButtonBlock::clear() noexcept {
  // Removing the block never fails an action: each step's failure is ignored.
  try {
    // A focus left on a destroyed button would fall to the window itself.
    const std::string focus = tk_.call({"focus"});
    if (!focus_home_.empty() && focus.starts_with(frame_ + ".") && tk_.exists(focus_home_))
      tk_.call({"focus", focus_home_});
  } catch (...) {
    // Deliberately ignored: the focus stays where Tk puts it.
  }
  try {
    for (const std::string& child : tk_.call_list({"winfo", "children", frame_}))
      tk_.try_call({"destroy", child});
  } catch (...) {
    // Deliberately ignored, as each step of the removal below.
  }
  tk_.try_call({"pack", "forget", frame_});
  // A command may be the one running now (its action looks a word up, and the lookup
  // clears the block), which the interpreter allows.
  for (const std::string& name : commands_) tk_.try_call({"rename", name, ""});
  commands_.clear();
}

}  // namespace view
