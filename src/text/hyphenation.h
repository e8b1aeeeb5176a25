// The base form as the lemma line shows it carries the site's hyphenation marks
// ("po-tok"); wherever the word itself is meant (a flashcard, the meaning's lookup,
// the notebook's list and search key, the base-form test of the which-form line)
// they are left out.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `base_form` without its "-" marks: "ko-lo" -> "kolo".
inline std::string without_hyphenation(std::string_view base_form) {
  std::string out(base_form);
  std::erase(out, '-');
  return out;
}

}  // namespace text
