#include "anki/anki_file.h"

#include <set>
#include <utility>

#include "reader/gender.h"
#include "table/model_word.h"
#include "table/table_model.h"
#include "text/hyphenation.h"
#include "text/one_line.h"

namespace anki {
namespace {

// Anki reads a field that starts with a quote as quoted: such fields (and any field
// with a quote in it) are quoted, their quotes doubled.
std::string field(const std::string& text, bool first) {
  if (text.find('"') == std::string::npos && !(first && !text.empty() && text[0] == '#'))
    return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string entry_name(const notebook::SavedEntry& entry) {
  const std::string word = text::one_line(entry.word);
  const std::string base = text::one_line(text::without_hyphenation(entry.base_form));
  return base.empty() || base == word ? word : word + "（" + base + "）";
}

std::vector<table::Flashcard> anki_cards(const notebook::SavedEntry& entry,
                                         const GenderName& gender_name) {
  const std::string gender =
      gender_name && !entry.gender.empty() ? gender_name(entry.gender) : entry.gender;
  const table::Model model = table::build_model(entry.rows, entry.word, table::kCardLimits);
  const std::string model_word = table::model_text(
      table::model_word(model, entry.base_form, reader::page_gender(entry.gender)));
  std::vector<table::Flashcard> cards = table::flashcards(model, {.base_form = entry.base_form,
                                                                  .gender = gender,
                                                                  .model = model_word,
                                                                  .meaning = entry.meaning});
  for (table::Flashcard& card : cards) {
    card.front = text::one_line(card.front);
    card.back = text::one_line(card.back);
  }
  return cards;
}

AnkiTextWriter::AnkiTextWriter(std::string_view deck, GenderName gender_name)
    : header_("#separator:tab\n#html:false\n#deck:" + text::one_line(deck) +
              "\n#notetype:" + kReversedNoteType + "\n"),
      gender_name_(std::move(gender_name)) {}

std::string AnkiTextWriter::notes(const notebook::SavedEntry& entry) {
  std::string out;
  for (table::Flashcard& card : anki_cards(entry, gender_name_))
    if (written_.insert({card.front, card.back}).second)
      out += field(card.front, true) + "\t" + field(card.back, false) + "\n";
  return out;
}

std::string anki_text(const std::vector<notebook::SavedEntry>& entries, std::string_view deck,
                      const GenderName& gender_name) {
  AnkiTextWriter writer(deck, gender_name);
  std::string out = writer.header();
  for (const notebook::SavedEntry& e : entries) out += writer.notes(e);
  return out;
}

}  // namespace anki
