#include "anki/anki_file.h"

#include <cstdint>
#include <utility>

#include "reader/gender.h"
#include "table/model_word.h"
#include "table/table_export.h"
#include "table/table_model.h"
#include "text/hyphenation.h"
#include "text/one_line.h"
#include "text/stable_hash.h"

namespace anki {
namespace {

// Anki reads a field that starts with a quote as quoted: such fields (and any field
// with a quote in it) are quoted, their quotes doubled.
std::string field(const std::string& text) {
  if (text.find('"') == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// "czt-" and the hash in hex.
std::string guid_of_hash(std::uint64_t hash) {
  static const char* hex = "0123456789abcdef";
  std::string guid = "czt-";
  for (int shift = 60; shift >= 0; shift -= 4) guid += hex[(hash >> shift) & 0xf];
  return guid;
}

}  // namespace

std::string entry_name(const notebook::SavedEntry& entry) {
  const std::string word = text::one_line(entry.word);
  const std::string base = text::one_line(text::without_hyphenation(entry.base_form));
  return base.empty() || base == word ? word : word + "（" + base + "）";
}

std::string note_guid(std::string_view key) { return guid_of_hash(text::stable_hash(key)); }

std::vector<table::Card> anki_cards(const notebook::SavedEntry& entry, const CardSources& sources) {
  const std::string gender = sources.gender_name && !entry.gender.empty()
                                 ? sources.gender_name(entry.gender)
                                 : entry.gender;
  const table::Model model = table::build_model(entry.rows, entry.word, table::kCardLimits);
  const std::string model_word = table::model_text(
      table::model_word(model, entry.base_form, reader::page_gender(entry.gender)));
  std::vector<table::Card> cards =
      table::cards(model, {.base_form = entry.base_form,
                           .gender = gender,
                           .model = model_word,
                           .meaning = entry.meaning,
                           .entry_id = entry.entry_id,
                           .word = entry.word,
                           .pronunciation_of = sources.pronunciation_of,
                           .sound_file_of = sources.sound_file_of});
  for (table::Card& card : cards)
    for (std::string& value : card.values) value = text::one_line(value);
  return cards;
}

AnkiTextWriter::AnkiTextWriter(std::string_view deck, CardSources sources)
    : header_("#separator:tab\n#html:false\n#guid column:1\n#notetype:" +
              std::string(kReversedNoteType) + "\n#deck:" + text::one_line(deck) + "\n"),
      sources_(std::move(sources)) {
  // The file carries no sound, so its notes name none.
  sources_.sound_file_of = {};
}

std::string AnkiTextWriter::notes(const notebook::SavedEntry& entry) {
  std::string out;
  for (const table::Card& card : anki_cards(entry, sources_)) {
    const std::uint64_t hash = text::stable_hash(card[table::kKeyField]);
    if (!written_.insert(hash).second) continue;
    out += guid_of_hash(hash) + "\t" + field(table::face_text(card, table::CardFace::kForm)) +
           "\t" + field(table::face_text(card, table::CardFace::kRest)) + "\n";
  }
  return out;
}

std::string anki_text(const std::vector<notebook::SavedEntry>& entries, std::string_view deck,
                      const CardSources& sources) {
  AnkiTextWriter writer(deck, sources);
  std::string out = writer.header();
  for (const notebook::SavedEntry& e : entries) out += writer.notes(e);
  return out;
}

}  // namespace anki
