// The program's own note type in Anki (its name in anki_settings.h): what createModel
// is given, and what a type of that name found in Anki needs before notes go to it.
//
// Its fields are table::card_fields() by name, in that order, the key first (Anki's
// duplicate check reads the first field). Its two card templates, named in Japanese:
//   "語形から"  the form's face (the form, how it is said, its sound) asks for the rest;
//   "語形へ"    the rest (base form, places, gender, model, meaning) asks for the form.
// Each field stands in an element of its class and language, shown only when the
// field has text. The style shows the form large, Czech text in fonts with its
// letters and Japanese text in Japanese fonts, whatever the system.
//
// A type of that name already in Anki (plan_fields):
//   kReady      has every field, the key first (fields the learner added are kept);
//   kAddFields  is a type of an earlier version: it lacks exactly the fields that
//               later versions brought (`since`), which are added at its end; nothing
//               else of it is touched;
//   kChanged    lacks any other field, or has another first: the learner renamed or
//               removed a field. It is left alone and no note is sent.
// Pure; no toolkit, no JSON.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "table/card_fields.h"

namespace anki {

// One card template: its name and its two sides' HTML.
struct CardTemplate {
  std::string name;
  std::string front;
  std::string back;
};

// The note type's fields, templates and style, as createModel takes them.
std::vector<std::string> note_type_fields(std::span<const table::CardField> fields);
std::vector<CardTemplate> note_type_templates(std::span<const table::CardField> fields);
std::string note_type_style();

struct FieldPlan {
  enum Kind { kReady, kAddFields, kChanged };
  Kind kind = kChanged;
  std::vector<std::string> missing;  // for kAddFields, in the table's order
};

// What the type with the fields `existing` (in Anki's order) needs.
FieldPlan plan_fields(const std::vector<std::string>& existing,
                      std::span<const table::CardField> fields);

}  // namespace anki
