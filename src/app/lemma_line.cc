#include "app/lemma_line.h"

#include "table/cell_text_rules.h"

namespace app {

std::string lemma_line(std::string_view base_form) {
  std::string ln = table::normalize_spaces(base_form);
  if (ln.empty()) return {};
  return "原形（分綴）：" + ln;
}

}  // namespace app
