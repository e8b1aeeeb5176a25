#include "app/pronunciation_line.h"

#include "speech/czech_phonology.h"
#include "text/one_line.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace app {
namespace {

// The marks that part a cell's forms ("potoku, potoce", "mohl/mohla").
constexpr std::string_view kFormSeparators = ",/;";

std::string bracketed(const std::string& ipa) { return ipa.empty() ? ipa : "[" + ipa + "]"; }

}  // namespace

std::string pronunciation_line(std::string_view base_word, std::string_view typed_word,
                               const speech::PalatalOracle* oracle) {
  const std::string base = speech::ipa(base_word, oracle);
  const std::string typed = speech::ipa(typed_word, oracle);
  std::string line = kPronunciationPrefix;
  if (!base.empty()) {
    line += bracketed(base);
    if (typed.empty() || typed == base) return line;
    line += "　";
  } else if (typed.empty()) {
    return {};
  }
  return line + text::one_line(text::trim_white_space(typed_word)) + " " + bracketed(typed);
}

std::string forms_ipa(std::string_view cell_text, const speech::PalatalOracle* oracle) {
  std::string_view rest = text::first_chars(cell_text, kMaxPronouncedChars);
  std::string out;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of(kFormSeparators);
    const std::string ipa = speech::ipa(rest.substr(0, end), oracle);
    if (!ipa.empty()) {
      if (!out.empty()) out += ", ";
      out += bracketed(ipa);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

std::string pronunciation_tooltip(std::string_view cell_text, const speech::PalatalOracle* oracle) {
  const std::string ipa = forms_ipa(cell_text, oracle);
  return ipa.empty() ? ipa : kPronunciationPrefix + ipa;
}

}  // namespace app
