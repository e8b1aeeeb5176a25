#include "view/table_menu.h"

#include <vector>

namespace view {

TableMenu::TableMenu(tk::Interp& tk, std::string path, std::function<void()> copy_table,
                     std::function<void()> copy_flashcards)
    : tk_(tk), path_(std::move(path)) {
  tk_.define("::czt::copy_table", [copy_table](const std::vector<std::string>&) { copy_table(); });
  tk_.define("::czt::copy_flashcards",
             [copy_flashcards](const std::vector<std::string>&) { copy_flashcards(); });
  tk_.define("::czt::post_table_menu", [this](const std::vector<std::string>& a) {
    if (a.size() == 2) tk_.call({"tk_popup", path_, std::stoi(a[0]), std::stoi(a[1])});
  });
}

void TableMenu::build() {
  if (tk_.exists(path_)) tk_.call({"destroy", path_});
  tk_.call({"menu", path_, "-tearoff", 0});
  tk_.call({path_, "add", "command", "-label", kCopyTableLabel, "-accelerator", "Ctrl+Shift+C",
            "-command", "::czt::copy_table"});
  tk_.call({path_, "add", "command", "-label", kCopyFlashcardsLabel, "-command",
            "::czt::copy_flashcards"});
}

void TableMenu::attach(const std::string& widget) {
  // %X %Y: the pointer on the screen, where the menu opens.
  tk_.call({"bind", widget, "<Button-3>", "::czt::post_table_menu %X %Y"});
}

}  // namespace view
