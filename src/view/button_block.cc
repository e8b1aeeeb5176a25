#include "view/button_block.h"

#include "view/ui_font.h"

namespace view {

ButtonBlock::ButtonBlock(tk::Interp& tk, std::string frame, std::string heading,
                         std::string command_prefix)
    : tk_(tk),
      frame_(std::move(frame)),
      heading_(std::move(heading)),
      command_prefix_(std::move(command_prefix)) {}

ButtonBlock::~ButtonBlock() {
  for (const std::string& name : commands_) tk_.try_call({"rename", name, ""});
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
    // The window's keys on a choice (app/window_keys.h) come before the button's own.
    std::vector<std::string> tags = tk_.call_list({"bindtags", button});
    tags.insert(tags.begin(), kChoiceTag);
    tk_.call({"bindtags", button, tk::Arg::list(tags)});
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
