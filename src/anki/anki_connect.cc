#include "anki/anki_connect.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "anki/json.h"

namespace anki {
namespace {

constexpr const char* kNoAnki =
    "Ankiに接続できません。Ankiを起動し、アドオン「AnkiConnect」を入れてください。";

// A failure of the conversation, its message for the learner.
struct Stop {
  std::string message;
};

// One action: its "result", or a Stop with the add-on's own error.
JsonValue call(const Post& post, const std::string& action, const std::string& params) {
  std::string body =
      "{\"action\":" + json_quote(action) + ",\"version\":" + std::to_string(kAnkiConnectVersion);
  if (!params.empty()) body += ",\"params\":" + params;
  body += "}";
  std::string answer;
  try {
    answer = post(body);
  } catch (const std::exception&) {
    throw Stop{kNoAnki};
  }
  const std::optional<JsonValue> reply = parse_json(answer);
  if (!reply || !reply->object())
    throw Stop{"Ankiの答えを読めません（AnkiConnectではないようです）。"};
  const JsonValue* error = reply->member("error");
  const JsonValue* result = reply->member("result");
  if (error && error->text()) throw Stop{"Ankiが受け付けませんでした：" + *error->text()};
  if (!result) throw Stop{"Ankiの答えを読めません（AnkiConnectが古すぎるようです）。"};
  return *result;
}

std::vector<std::string> texts(const JsonValue& v) {
  std::vector<std::string> out;
  if (const JsonArray* a = v.array())
    for (const JsonValue& item : *a)
      if (item.text()) out.push_back(*item.text());
  return out;
}

bool is_cloze(const std::string& model) {
  for (const char* mark : {"Cloze", "cloze", "穴埋め"})
    if (model.find(mark) != std::string::npos) return true;
  return false;
}

bool is_duplicate_error(const std::string& message) {
  return message.find("duplicate") != std::string::npos;
}

}  // namespace

std::string html_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

namespace {

struct NoteType {
  std::string name;
  std::string front_field;
  std::string back_field;
  bool reversed = false;  // makes a card for each direction itself
};

// A two-field type with two card templates if there is one, else the first
// two-field type; cloze types never.
std::optional<NoteType> choose_note_type(const Post& post) {
  std::optional<NoteType> chosen;
  for (const std::string& name : texts(call(post, "modelNames", ""))) {
    if (is_cloze(name)) continue;
    const std::string model = "{\"modelName\":" + json_quote(name) + "}";
    const std::vector<std::string> fields = texts(call(post, "modelFieldNames", model));
    if (fields.size() != 2) continue;
    const JsonValue templates = call(post, "modelTemplates", model);
    const bool reversed = templates.object() && templates.object()->size() == 2;
    if (reversed) return NoteType{name, fields[0], fields[1], true};
    if (!chosen) chosen = NoteType{name, fields[0], fields[1], false};
  }
  return chosen;
}

}  // namespace

AnkiOutcome add_to_anki(const notebook::SavedEntry& entry, const std::string& deck,
                        const Post& post, const GenderName& gender_name) {
  const std::string name = entry_name(entry);
  try {
    const JsonValue version = call(post, "version", "");
    if (!version.number()) throw Stop{"Ankiの答えを読めません（AnkiConnectではないようです）。"};
    if (*version.number() < kAnkiConnectVersion)
      throw Stop{"AnkiConnectが古すぎます（版 " +
                 std::to_string(static_cast<int>(*version.number())) +
                 "）。アドオンを更新してください。"};

    std::vector<table::Flashcard> cards = anki_cards(entry, gender_name);
    if (cards.empty()) throw Stop{"Ankiに送る語形がありません: " + name};
    const std::optional<NoteType> type = choose_note_type(post);
    if (!type) throw Stop{"Ankiに、表と裏の二つのフィールドを持つノートタイプがありません。"};
    if (!type->reversed) {
      const size_t forward = cards.size();
      for (size_t i = 0; i < forward; ++i) cards.push_back({cards[i].back, cards[i].front});
    }

    call(post, "createDeck", "{\"deck\":" + json_quote(deck) + "}");
    std::vector<std::string> notes;
    for (const table::Flashcard& card : cards)
      notes.push_back("{\"deckName\":" + json_quote(deck) +
                      ",\"modelName\":" + json_quote(type->name) + ",\"fields\":{" +
                      json_quote(type->front_field) + ":" + json_quote(html_escaped(card.front)) +
                      "," + json_quote(type->back_field) + ":" +
                      json_quote(html_escaped(card.back)) + "},\"tags\":[\"czech-tables\"]}");
    auto listed = [](const std::vector<std::string>& items) {
      std::string list;
      for (const std::string& item : items) list += (list.empty() ? "" : ",") + item;
      return "[" + list + "]";
    };

    // Only the notes Anki does not have yet; an answer that is no list of booleans
    // lets every note through to addNotes, which refuses duplicates itself.
    const JsonValue can = call(post, "canAddNotes", "{\"notes\":" + listed(notes) + "}");
    const JsonArray* answers = can.array();
    std::vector<std::string> fresh;
    for (size_t i = 0; i < notes.size(); ++i) {
      const bool* ok = answers && i < answers->size() ? (*answers)[i].boolean() : nullptr;
      if (!ok || *ok) fresh.push_back(notes[i]);
    }
    if (fresh.empty()) throw Stop{"Ankiにすでにあります: " + name};

    const JsonValue added = call(post, "addNotes", "{\"notes\":" + listed(fresh) + "}");
    size_t count = 0;
    if (const JsonArray* ids = added.array())
      for (const JsonValue& id : *ids) count += id.number() ? 1 : 0;
    if (count == 0) throw Stop{"Ankiにすでにあります: " + name};
    std::string message =
        "Ankiに追加しました: " + name + "、ノート" + std::to_string(count) + "件（" + deck + "）";
    if (count < notes.size())
      message += "。" + std::to_string(notes.size() - count) + "件はすでにあります";
    return {true, message};
  } catch (const Stop& stop) {
    if (is_duplicate_error(stop.message)) return {false, "Ankiにすでにあります: " + name};
    return {false, stop.message};
  }
}

}  // namespace anki
