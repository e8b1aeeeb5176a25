// A block of choices: a heading over one row of buttons, in a frame the window made
// and placed. The window's candidate block ("同音異義語選択：") and its block of the
// words meant ("もしかして：") are two of these.
//
// Labels come from pages and the dictionary and reach the buttons as Tcl_Obj words;
// each button runs its own C++ action through a command named by the block, never
// by the label.
//
// The keyboard reaches the choices: the first button takes the focus when the block
// shows, Left and Right move it along the row (Tab too), and Return or Space on a
// focused button presses it, instead of what Return does elsewhere in the window.
// A letter typed on a button goes to the block's focus home, where the focus also
// goes back when the block goes from under it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace view {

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

  // The entry (the word field) where the focus goes back and letters typed on a
  // button go, replacing its text as typing over a selection would; none, neither.
  void set_focus_home(std::string entry) { focus_home_ = std::move(entry); }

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
  std::string move_command_;   // focus to a button of the row, by index
  std::string typed_command_;  // a key with its character typed on a button
};

}  // namespace view
