// A block of choices: a heading over one row of buttons, in a frame the window made
// and placed. The window's candidate block ("同音異義語選択：") and its block of the
// words meant ("もしかして：") are two of these.
//
// Labels come from pages and the dictionary and reach the buttons as Tcl_Obj words;
// each button runs its own C++ action through a command named by the block, never
// by the label.
//
// The keyboard reaches the choices: the first button takes the focus when the block
// shows, and each button carries kChoiceTag, on which the window binds its keys for
// choices (app/window_keys.h: Return presses the focused one, as Space does by the
// button's class). When the block goes from under the focus, the focus goes back to
// the block's focus home.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace view {

// The bind tag of every choice button, before the button's own.
inline constexpr const char* kChoiceTag = "CztChoice";

class ButtonBlock {
 public:
  struct Choice {
    std::string label;
    std::function<void()> action;
  };

  // `frame` exists and is not packed; show() packs it, clear() unpacks it. Button
  // commands are named `command_prefix` followed by the button's index.
  ButtonBlock(tk::Interp& tk, std::string frame, std::string heading, std::string command_prefix);
  // Deletes the button commands; the widgets go with the window.
  ~ButtonBlock();
  ButtonBlock(const ButtonBlock&) = delete;
  ButtonBlock& operator=(const ButtonBlock&) = delete;

  // Where the focus goes back when the block goes while one of its buttons has it
  // (the word field); none, where Tk puts it.
  void set_focus_home(std::string widget) { focus_home_ = std::move(widget); }

  // Replaces the block with the heading and one button per choice, in order, the
  // first one focused. A press runs the choice's action, which may clear or replace
  // this block. Throws tk::Error.
  void show(const std::vector<Choice>& choices);
  // Destroys the buttons and unpacks the frame; never fails.
  void clear() noexcept;
  bool shown() const { return !commands_.empty(); }
  // The path of the button of choice `index` while the block is shown.
  std::string button(size_t index) const;

 private:
  tk::Interp& tk_;
  std::string frame_;
  std::string heading_;
  std::string command_prefix_;
  std::vector<std::string> commands_;
  std::string focus_home_;
};

}  // namespace view
