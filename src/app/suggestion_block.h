// The "もしかして：" block: after a lookup found nothing, the words the user probably
// meant, one button each, below the table area where the candidate block stands and
// in its style. A press hands its word to the window, which looks it up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace app {

class SuggestionBlock {
 public:
  using Press = std::function<void(const std::string& word)>;

  // `frame` is created empty and unpacked by the window; `container` is its parent.
  SuggestionBlock(tk::Interp& tk, std::string frame, Press on_press);
  ~SuggestionBlock();

  // Replaces the block with a heading and one button per word (words not empty).
  void show(const std::vector<std::string>& words);
  // Destroys the buttons and unpacks the frame; never fails.
  void clear();
  bool shown() const { return !commands_.empty(); }

 private:
  tk::Interp& tk_;
  std::string frame_;
  Press on_press_;
  std::vector<std::string> commands_;
};

}  // namespace app
