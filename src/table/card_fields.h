// A card as named fields: the one table (kCardFields, card_fields()) that says, for
// every field a card has, its name, how it is filled, which face of a card shows it
// and how it reads there. Everything that makes cards reads it: the program's own
// note type in Anki (its fields in this order, its two card templates, their style),
// the notes sent to Anki, the Anki file and the flashcard copy, whose two columns
// are the two faces composed from the same fields. Adding a field is one row.
//
//   field   filled with                                    face   in the text
//   キー    the form and its entry: "ženu｜žena",           none   (Anki's duplicate
//           "jedu｜jet·jet_1"                                      check and GUID)
//   語形    the form                                        form
//   原形    the base form without hyphenation marks         rest
//   場所    the form's places, merged                       rest   after "："
//   性      the gender's name                               rest   after "／"
//   型      the model the word follows                      rest   after "／"
//   意味    the meaning line's text                         rest   after "／"
//   発音    how the form is said ("[ˈʒɛnu]")                form   after " "
//   音声    "[sound:<file>]" of the form's stored sound     form   (Anki only)
//
// Card 1 asks from the form face (the form, how it sounds) for the rest; card 2 from
// the rest for the form. How a form is said gives the form away, so it stands on
// the form's face. A field's value is empty when nothing is known of it; a card
// whose rest face would be empty is not made. Pure; no toolkit.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_model.h"

namespace table {

// How a form is said, as its card shows it ("[ˈpotoku]"), or "". The caller makes
// it with the transcription rules; the table model knows no phonology.
using PronunciationOf = std::function<std::string(std::string_view form)>;

// The file name under which the form's sound is stored where the note goes, or ""
// when it has none.
using SoundFileOf = std::function<std::string(std::string_view form)>;

// What a card says of its word beside the form.
struct CardWords {
  std::string_view base_form =
      {};                         // as the lemma line shows it; its hyphenation marks are left out
  std::string_view gender = {};   // the gender's name as the window shows it, or ""
  std::string_view model = {};    // the model the word follows, as its line names it, or ""
  std::string_view meaning = {};  // the meaning line's text, or ""
  // The entry within the site ("jet_1") when the table was asked for by it, else "";
  // with the base form (or, without one, `word`) it names the entry in the key.
  std::string_view entry_id = {};
  std::string_view word = {};             // the typed word
  PronunciationOf pronunciation_of = {};  // none given, no pronunciation
  SoundFileOf sound_file_of = {};         // none given, no sound
};

// The two faces of a card.
enum class CardFace {
  kNone,  // shown on no face (the key)
  kForm,  // the form's face: the front of card 1, the back of card 2
  kRest,  // what is said of the form: the back of card 1, the front of card 2
};

// One form of a table with what a card says of it, as the fields are filled from.
struct CardSource {
  std::string_view form;
  std::string_view places;  // merged, as the which-form line merges them
  std::string_view base;    // the base form without hyphenation marks
  const CardWords& words;
};

struct CardField {
  std::string_view name;       // the field's name in the note type
  std::string_view css_class;  // its element's class in the card templates
  std::string_view lang;       // the language of its text ("cs", "ja"), or "" for none
  CardFace face;
  // Put before its text on its face when a field before it there has text.
  std::string_view joiner;
  // The version of the program's note type that first had it: a type of an earlier
  // version has the fields of that version and gets the later ones added.
  int since;
  std::string (*fill)(const CardSource& source);
};

// The names of the fields that others read: the key (a note's form and entry), the
// form, and the sound ("[sound:<file>]").
inline constexpr std::string_view kKeyField = "キー";
inline constexpr std::string_view kFormField = "語形";
inline constexpr std::string_view kSoundField = "音声";

// Every field, in the note type's order; the key first, as Anki's duplicate check
// reads the first field.
std::span<const CardField> card_fields();

// The newest version of the note type: the highest `since` of the fields.
int card_fields_version();

// A card: one value for each of card_fields(), in its order, as shown (a cell's line
// breaks not yet replaced).
struct Card {
  std::vector<std::string> values;

  // The value of the field named `name` ("" for a name that is no field).
  const std::string& operator[](std::string_view name) const;
};

// One card per distinct form of the table, in reading order; a form with nothing
// to say of it beside its own face makes none.
std::vector<Card> cards(const Model& model, const CardWords& words);

// A card's text on one face: its fields' values, each after its joiner when a value
// stands before it; empty values left out.
std::string face_text(const Card& card, CardFace face);

}  // namespace table
