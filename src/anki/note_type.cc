#include "anki/note_type.h"

#include <algorithm>
#include <climits>

namespace anki {
namespace {

using table::CardFace;
using table::CardField;

// A field as the templates show it: in an element of its class and language, only
// when it has text ("{{#語形}}...{{/語形}}").
std::string shown(const CardField& field) {
  const std::string name(field.name);
  std::string element = "<div class=\"" + std::string(field.css_class) + "\"";
  if (!field.lang.empty()) element += " lang=\"" + std::string(field.lang) + "\"";
  return "{{#" + name + "}}" + element + ">{{" + name + "}}</div>{{/" + name + "}}";
}

std::string face(std::span<const CardField> fields, CardFace which) {
  std::string html =
      std::string("<div class=\"") + (which == CardFace::kForm ? "form-face" : "rest-face") + "\">";
  for (const CardField& f : fields)
    if (f.face == which) html += shown(f);
  return html + "</div>";
}

constexpr const char* kAnswer = "{{FrontSide}}\n<hr id=\"answer\">\n";

}  // namespace

std::vector<std::string> note_type_fields(std::span<const CardField> fields) {
  std::vector<std::string> names;
  for (const CardField& f : fields) names.emplace_back(f.name);
  return names;
}

std::vector<CardTemplate> note_type_templates(std::span<const CardField> fields) {
  const std::string form = face(fields, CardFace::kForm);
  const std::string rest = face(fields, CardFace::kRest);
  return {{"語形から", form, kAnswer + rest}, {"語形へ", rest, kAnswer + form}};
}

std::string note_type_style() {
  // Czech letters (ě ř ů) and Japanese text each in fonts that have them on Linux,
  // Windows, macOS and phones; IPA in fonts made for it where they are installed.
  return ".card {\n"
         "  font-family: \"Noto Sans\", \"DejaVu Sans\", \"Segoe UI\", \"Helvetica Neue\", Arial,\n"
         "    \"Noto Sans CJK JP\", \"Yu Gothic UI\", Meiryo, \"Hiragino Sans\", sans-serif;\n"
         "  font-size: 20px;\n"
         "  line-height: 1.5;\n"
         "  text-align: center;\n"
         "}\n"
         ":lang(cs) {\n"
         "  font-family: \"Noto Sans\", \"DejaVu Sans\", \"Segoe UI\", \"Helvetica Neue\", Arial,\n"
         "    sans-serif;\n"
         "}\n"
         ":lang(ja) {\n"
         "  font-family: \"Noto Sans CJK JP\", \"Noto Sans JP\", \"Yu Gothic UI\", \"Yu Gothic\",\n"
         "    Meiryo, \"Hiragino Sans\", \"Hiragino Kaku Gothic ProN\", sans-serif;\n"
         "}\n"
         ".form { font-size: 2.4em; font-weight: bold; }\n"
         ".base { font-size: 1.4em; font-weight: bold; }\n"
         ".ipa {\n"
         "  font-family: \"Charis SIL\", \"Doulos SIL\", \"Noto Sans\", \"DejaVu Sans\", \"Segoe "
         "UI\",\n"
         "    sans-serif;\n"
         "  opacity: 0.75;\n"
         "}\n"
         ".places, .gender, .model, .meaning { margin-top: 0.3em; }\n";
}

FieldPlan plan_fields(const std::vector<std::string>& existing, std::span<const CardField> fields) {
  FieldPlan plan;
  if (fields.empty() || existing.empty() || existing.front() != fields.front().name) return plan;
  int first_missing = INT_MAX;
  std::vector<const CardField*> missing;
  for (const CardField& f : fields) {
    if (std::find(existing.begin(), existing.end(), f.name) != existing.end()) continue;
    missing.push_back(&f);
    first_missing = std::min(first_missing, f.since);
  }
  if (missing.empty()) {
    plan.kind = FieldPlan::kReady;
    return plan;
  }
  // An earlier version had every field older than the first one missing, and none
  // newer: a field of an older version missing, or one of a newer present beside a
  // missing one, is the learner's change.
  if (first_missing <= 1) return plan;
  for (const CardField& f : fields) {
    const bool present = std::find(existing.begin(), existing.end(), f.name) != existing.end();
    if (present == (f.since >= first_missing)) return plan;
  }
  plan.kind = FieldPlan::kAddFields;
  for (const CardField* f : missing) plan.missing.emplace_back(f->name);
  return plan;
}

}  // namespace anki
