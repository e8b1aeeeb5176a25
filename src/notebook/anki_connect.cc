#include "notebook/anki_connect.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "notebook/json.h"

namespace notebook {
namespace {

constexpr const char* kNoAnki = "Ankiに接続できません。Ankiを起動し、アドオン「AnkiConnect」を入れてください。";

// A failure of the conversation, its message for the learner.
struct Stop {
  std::string message;
};

// One action: its "result", or a Stop with the add-on's own error.
JsonValue call(const Post& post, const std::string& action, const std::string& params) {
  std::string body = "{\"action\":" + json_quote(action) + ",\"version\":" + std::to_string(kAnkiConnectVersion);
  if (!params.empty()) body += ",\"params\":" + params;
  body += "}";
  std::string answer;
  try {
    answer = post(body);
  } catch (const std::exception&) {
    throw Stop{kNoAnki};
  }
  const std::optional<JsonValue> reply = parse_json(answer);
  if (!reply || !reply->object()) throw Stop{"Ankiの答えを読めません（AnkiConnectではないようです）。"};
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

bool is_duplicate_error(const std::string& message) { return message.find("duplicate") != std::string::npos; }

}  // namespace

std::string html_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

AnkiOutcome add_to_anki(const SavedEntry& entry, const std::string& deck, const Post& post,
                        const GenderName& gender_name) {
  const std::string front = anki_front(entry);
  try {
    const JsonValue version = call(post, "version", "");
    if (!version.number()) throw Stop{"Ankiの答えを読めません（AnkiConnectではないようです）。"};
    if (*version.number() < kAnkiConnectVersion)
      throw Stop{"AnkiConnectが古すぎます（版 " + std::to_string(static_cast<int>(*version.number())) +
                 "）。アドオンを更新してください。"};

    std::string model, front_field, back_field;
    for (const std::string& name : texts(call(post, "modelNames", ""))) {
      if (is_cloze(name)) continue;
      const std::vector<std::string> fields =
          texts(call(post, "modelFieldNames", "{\"modelName\":" + json_quote(name) + "}"));
      if (fields.size() == 2) {
        model = name;
        front_field = fields[0];
        back_field = fields[1];
        break;
      }
    }
    if (model.empty()) throw Stop{"Ankiに、表と裏の二つのフィールドを持つノートタイプがありません。"};

    call(post, "createDeck", "{\"deck\":" + json_quote(deck) + "}");
    const std::string note = "{\"deckName\":" + json_quote(deck) + ",\"modelName\":" + json_quote(model) +
                             ",\"fields\":{" + json_quote(front_field) + ":" + json_quote(html_escaped(front)) + "," +
                             json_quote(back_field) + ":" + json_quote(html_escaped(anki_back(entry, gender_name))) +
                             "},\"tags\":[\"czech-tables\"]}";
    const JsonValue can = call(post, "canAddNotes", "{\"notes\":[" + note + "]}");
    const JsonArray* answers = can.array();
    if (answers && !answers->empty() && (*answers)[0].boolean() && !*(*answers)[0].boolean())
      throw Stop{"Ankiにすでにあります: " + front};
    call(post, "addNote", "{\"note\":" + note + "}");
    return {true, "Ankiに追加しました: " + front + "（" + deck + "）"};
  } catch (const Stop& stop) {
    if (is_duplicate_error(stop.message)) return {false, "Ankiにすでにあります: " + front};
    return {false, stop.message};
  }
}

}  // namespace notebook
