#include "app/suggestion_block.h"

namespace app {

SuggestionBlock::SuggestionBlock(tk::Interp& tk, std::string frame, Press on_press)
    : tk_(tk), frame_(std::move(frame)), on_press_(std::move(on_press)) {}

SuggestionBlock::~SuggestionBlock() {
  for (const std::string& name : commands_) tk_.try_call({"rename", name, ""});
}

void SuggestionBlock::show(const std::vector<std::string>& words) {
  clear();
  tk_.call({"pack", frame_, "-fill", "x", "-padx", 10, "-pady", tk::Arg{0, 6}});
  tk_.call({"label", frame_ + ".heading", "-text", "もしかして：", "-font", tk::Arg{"Arial", 16, "bold"}});
  tk_.call({"pack", frame_ + ".heading", "-anchor", "w"});
  const std::string row = frame_ + ".row";
  tk_.call({"frame", row});
  tk_.call({"pack", row, "-anchor", "w", "-pady", tk::Arg{4, 0}});
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string command = "::czt::suggested" + std::to_string(i);
    // The press clears the block, which deletes this command and its closure while it
    // runs: take the word out of the closure first.
    tk_.define(command, [this, word = words[i]](const std::vector<std::string>&) {
      const std::string pressed = word;
      SuggestionBlock* self = this;
      self->on_press_(pressed);
    });
    commands_.push_back(command);
    const std::string button = row + ".b" + std::to_string(i);
    tk_.call({"button", button, "-text", words[i], "-font", tk::Arg{"Arial", 16}, "-relief", "groove", "-padx", 8,
              "-pady", 2, "-command", command});
    tk_.call({"pack", button, "-side", "left", "-padx", tk::Arg{0, 8}, "-pady", 2});
  }
}

void SuggestionBlock::clear() {
  // Removing the block never fails an action: each step's failure is ignored.
  try {
    for (const std::string& child : tk_.call_list({"winfo", "children", frame_})) tk_.try_call({"destroy", child});
  } catch (...) {
  }
  tk_.try_call({"pack", "forget", frame_});
  // A command may be the one running now (the press looks its word up, and that
  // lookup clears the block), which the interpreter allows.
  for (const std::string& name : commands_) tk_.try_call({"rename", name, ""});
  commands_.clear();
}

}  // namespace app
