#include "notebook/anki_file.h"

#include "notebook/notebook_texts.h"

namespace notebook {
namespace {

// Anki reads a field that starts with a quote as quoted: such fields (and any field
// with a quote in it) are quoted, their quotes doubled.
std::string field(const std::string& text, bool first) {
  if (text.find('"') == std::string::npos && !(first && !text.empty() && text[0] == '#')) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string one_line(std::string_view text) {
  std::string out;
  bool space = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // C0 controls, DEL, and the C1 controls U+0080..U+009F (and U+2028/2029) count as
    // spaces.
    bool blank = c < 0x20 || c == 0x7f || c == ' ';
    size_t skip = 0;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0 &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      blank = true;
      skip = 1;
    } else if (c == 0xe2 && text.substr(i, 3) == "\xe2\x80\xa8") {
      blank = true;
      skip = 2;
    } else if (c == 0xe2 && text.substr(i, 3) == "\xe2\x80\xa9") {
      blank = true;
      skip = 2;
    }
    if (blank) {
      space = !out.empty();
      i += skip;
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += static_cast<char>(c);
  }
  return out;
}

std::string anki_front(const SavedEntry& entry) {
  const std::string word = one_line(entry.word);
  const std::string base = one_line(unhyphenated(entry.base_form));
  return base.empty() || base == word ? word : word + "（" + base + "）";
}

std::string anki_back(const SavedEntry& entry, const GenderName& gender_name) {
  std::vector<std::string> parts;
  auto add = [&](const std::string& text) {
    std::string line = one_line(text);
    if (!line.empty()) parts.push_back(std::move(line));
  };
  add(entry.meaning);
  add(gender_name && !entry.gender.empty() ? gender_name(entry.gender) : entry.gender);
  add(entry.form);
  for (const auto& row : entry.rows) {
    std::string line = row.empty() ? std::string() : one_line(row[0]);
    std::string forms;
    for (size_t i = 1; i < row.size(); ++i) {
      const std::string cell = one_line(row[i]);
      if (cell.empty()) continue;
      forms += (forms.empty() ? "" : "、") + cell;
    }
    if (!forms.empty()) line += (line.empty() ? "" : "：") + forms;
    add(line);
  }
  std::string back;
  for (const std::string& p : parts) back += (back.empty() ? "" : "／") + p;
  return back;
}

std::string anki_text(const std::vector<SavedEntry>& entries, std::string_view deck, const GenderName& gender_name) {
  std::string out = "#separator:tab\n#html:false\n#deck:" + one_line(deck) + "\n#notetype:Basic\n";
  for (const SavedEntry& e : entries)
    out += field(anki_front(e), true) + "\t" + field(anki_back(e, gender_name), false) + "\n";
  return out;
}

}  // namespace notebook
