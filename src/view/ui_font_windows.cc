// Windows: GDI does not take missing glyphs from another font for Arial, so the
// window uses a Japanese UI family: Yu Gothic UI (Windows 8.1 and later), else
// Meiryo UI or Meiryo (Vista and later), else MS UI Gothic; Arial only where none
// is installed (Wine, say, which has a fallback of its own).
#include <algorithm>
#include <array>
#include <vector>

#include "view/ui_font.h"

namespace view {

const std::string& ui_font_family(tk::Interp& tk) {
  static const std::string family = [&tk]() -> std::string {
    static constexpr std::array<const char*, 4> kJapaneseFamilies = {"Yu Gothic UI", "Meiryo UI",
                                                                     "Meiryo", "MS UI Gothic"};
    std::vector<std::string> installed;
    try {
      installed = tk.call_list({"font", "families"});
    } catch (const tk::Error&) {
    }
    for (const char* wanted : kJapaneseFamilies)
      if (std::find(installed.begin(), installed.end(), wanted) != installed.end()) return wanted;
    return "Arial";
  }();
  return family;
}

}  // namespace view
