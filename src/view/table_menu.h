// The table's right-click menu: copy the whole table as tab-separated text, or one
// line per form for flashcard programs. The menu only calls back; what is copied is
// the caller's. The window may add items of its own after build() (the main window
// adds "Ankiに追加").
#pragma once

#include <functional>
#include <string>

#include "tk/interp.h"

namespace view {

inline constexpr const char* kCopyTableLabel = "表をコピー（タブ区切り）";
inline constexpr const char* kCopyFlashcardsLabel = "単語カード用にコピー（語形ごと・両方向）";

class TableMenu {
 public:
  // The menu will be `path`, a child of the main window; build() makes it.
  TableMenu(tk::Interp& tk, std::string path, std::function<void()> copy_table,
            std::function<void()> copy_flashcards);

  // Makes the menu with its two items.
  void build();

  // A right click on `widget` posts the menu at the pointer.
  void attach(const std::string& widget);

  const std::string& path() const { return path_; }

 private:
  tk::Interp& tk_;
  std::string path_;
};

}  // namespace view
