#include "view/text_width.h"

#include <algorithm>

namespace view {

int width_for_texts(tk::Interp& tk, const tk::Arg& font, const std::vector<std::string>& texts) {
  const int zero = std::max(1, std::stoi(tk.call({"font", "measure", font, "0"})));
  int widest = 0;
  for (const std::string& text : texts)
    widest = std::max(widest, std::stoi(tk.call({"font", "measure", font, text})));
  return (widest + zero - 1) / zero;
}

}  // namespace view
