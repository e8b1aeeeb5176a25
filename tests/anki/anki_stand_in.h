// A stand-in for Anki with its AnkiConnect add-on, answering as the add-on documents
// its actions: {"result": ..., "error": ...} for each, and its own error strings
// ("unsupported action", "unsupported version", "model was not found: <name>",
// "Model name already exists", "Must provide at least one field for inOrderFields",
// "deck was not found: <name>", "cannot create note because it is a duplicate",
// "cannot create note because it is empty", "You must provide a \"data\", \"path\", or
// \"url\" field.").
//
//   version, modelNames, modelFieldNames, modelTemplates, createModel, modelFieldAdd,
//   deckNames, createDeck, canAddNotes, canAddNotesWithErrorDetail, addNotes,
//   storeMediaFile
//
// As Anki does, a note's fields are matched to its type's by name without regard to
// case, and a note is a duplicate when a note of the same type has the same first
// field. addNotes answers a list with null for each note it could not add.
// storeMediaFile keeps the decoded bytes under the file's name, replacing a file of
// that name.
//
// A hostile one is the same stand-in told to give a fixed body for an action
// (`raw_answers`: a flood of an error, odd numbers, no JSON at all), to refuse a note
// whose first field is given (`refusals`), or to answer slowly (`answer_delay_ms`,
// before each answer). answer() is the add-on's logic; serve() puts it on a loopback
// port over plain HTTP/1.1, one request per connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace anki {

class AnkiStandIn {
 public:
  using Json = nlohmann::json;

  int version = 6;
  // Note types, in the order modelNames gives them.
  struct Model {
    std::string name;
    std::vector<std::string> fields;
    std::vector<std::string> templates = {"Card 1"};
    std::vector<Json> template_sides = {};  // createModel's cardTemplates, as given
    std::string css = {};
  };
  // Anki's stock types, named as a Japanese Anki names them today.
  std::vector<Model> models = {
      {"基本", {"表面", "裏面"}},
      {"基本 (裏表反転カード付き)", {"表面", "裏面"}, {"Card 1", "Card 2"}},
      {"穴埋め", {"テキスト", "追加情報"}}};
  std::set<std::string> decks = {"デフォルト"};
  std::vector<std::string> actions;  // every action asked, in order
  struct Note {
    std::string model;
    std::string deck;
    std::map<std::string, std::string> fields;  // by the type's field names
    Json tags;
  };
  std::vector<Note> notes;                   // the notes added, in order
  std::map<std::string, std::string> media;  // file name -> bytes
  // A note whose first field is a key here is refused with its value as the error.
  std::map<std::string, std::string> refusals;
  // The body given for an action instead of the add-on's answer.
  std::map<std::string, std::string> raw_answers;
  std::atomic<int> answer_delay_ms{0};

  ~AnkiStandIn() { stop(); }

  std::string answer(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Json json = Json::parse(request, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return reply(nullptr, "request was not JSON");
    const std::string a = text(json, "action");
    if (a.empty()) return reply(nullptr, "action is required");
    actions.push_back(a);
    if (const auto raw = raw_answers.find(a); raw != raw_answers.end()) return raw->second;
    if (a == "version") return reply(version, "");
    const auto v = json.find("version");
    if (v == json.end() || !v->is_number_integer() || v->get<long long>() > version)
      return reply(nullptr, "unsupported version");
    const Json params = json.value("params", Json::object());
    if (a == "modelNames") {
      Json list = Json::array();
      for (const auto& m : models) list.push_back(m.name);
      return reply(list, "");
    }
    if (a == "modelFieldNames" || a == "modelTemplates" || a == "modelFieldAdd") {
      const std::string name = text(params, "modelName");
      Model* m = model(name);
      if (!m) return reply(nullptr, "model was not found: " + name);
      if (a == "modelFieldNames") return reply(m->fields, "");
      if (a == "modelFieldAdd") {
        const std::string field = text(params, "fieldName");
        if (std::find(m->fields.begin(), m->fields.end(), field) == m->fields.end())
          m->fields.push_back(field);
        return reply(nullptr, "");
      }
      Json templates = Json::object();
      for (const std::string& t : m->templates)
        templates[t] = {{"Front", "{{" + m->fields.front() + "}}"}, {"Back", "{{FrontSide}}"}};
      return reply(templates, "");
    }
    if (a == "createModel") return create_model(params);
    if (a == "deckNames") return reply(Json(decks), "");
    if (a == "createDeck") {
      if (const std::string deck = text(params, "deck"); !deck.empty()) decks.insert(deck);
      return reply(1519323742721, "");
    }
    if (a == "canAddNotes" || a == "canAddNotesWithErrorDetail" || a == "addNotes") {
      if (!params.contains("notes") || !params["notes"].is_array())
        return reply(nullptr, "notes is required");
      Json list = Json::array();
      for (const Json& n : params["notes"]) {
        std::string error;
        const bool can = check(n, error);
        if (a == "canAddNotes") {
          list.push_back(can);
        } else if (a == "canAddNotesWithErrorDetail") {
          list.push_back(can ? Json{{"canAdd", true}} : Json{{"canAdd", false}, {"error", error}});
        } else {
          list.push_back(can ? add(n) : Json(nullptr));
        }
      }
      return reply(list, "");
    }
    if (a == "storeMediaFile") {
      const std::string file = text(params, "filename");
      const std::string data = text(params, "data");
      if (data.empty())
        return reply(nullptr, "You must provide a \"data\", \"path\", or \"url\" field.");
      media[file] = decoded(data);
      return reply(file, "");
    }
    return reply(nullptr, "unsupported action");
  }

  // Serves answer() on a loopback port; returns the URL.
  std::string serve() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 8);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    running_ = true;
    thread_ = std::thread([this] { loop(); });
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }

  void stop() {
    if (!running_) return;
    running_ = false;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }

  std::vector<std::string> asked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return actions;
  }

  size_t note_count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return notes.size();
  }

  // The type named `name`, or null.
  Model* model(const std::string& name) {
    for (Model& m : models)
      if (m.name == name) return &m;
    return nullptr;
  }

  // An answer's body as the add-on writes it.
  static std::string reply(const Json& result, const std::string& error) {
    return Json{{"result", result}, {"error", error.empty() ? Json(nullptr) : Json(error)}}.dump();
  }

 private:
  static std::string text(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
  }

  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  std::string create_model(const Json& params) {
    const std::string name = text(params, "modelName");
    const Json fields = params.value("inOrderFields", Json::array());
    const Json templates = params.value("cardTemplates", Json::array());
    if (!fields.is_array() || fields.empty())
      return reply(nullptr, "Must provide at least one field for inOrderFields");
    if (!templates.is_array() || templates.empty())
      return reply(nullptr, "Must provide at least one card for cardTemplates");
    if (model(name)) return reply(nullptr, "Model name already exists");
    Model m{name, {}, {}, {}, text(params, "css")};
    for (const Json& f : fields) m.fields.push_back(f.is_string() ? f.get<std::string>() : "");
    int n = 0;
    for (const Json& t : templates) {
      ++n;
      m.templates.push_back(t.is_object() && t.contains("Name") ? text(t, "Name")
                                                                : "Card " + std::to_string(n));
      m.template_sides.push_back(t);
    }
    models.push_back(m);
    return reply({{"name", name}, {"flds", fields}, {"css", m.css}, {"type", 0}}, "");
  }

  // The note's fields in its type's order, matched by name as Anki matches them.
  static std::map<std::string, std::string> fields_of(const Json& note, const Model& m) {
    std::map<std::string, std::string> out;
    for (const std::string& f : m.fields) out[f] = "";
    if (!note.contains("fields") || !note["fields"].is_object()) return out;
    for (const auto& [name, value] : note["fields"].items())
      for (const std::string& f : m.fields)
        if (lower(name) == lower(f) && value.is_string()) out[f] = value.get<std::string>();
    return out;
  }

  // Whether the note could be added, else the add-on's reason.
  bool check(const Json& note, std::string& error) {
    const std::string type = text(note, "modelName");
    const Model* m = model(type);
    if (!m) {
      error = "model was not found: " + type;
      return false;
    }
    const std::string deck = text(note, "deckName");
    if (!decks.count(deck)) {
      error = "deck was not found: " + deck;
      return false;
    }
    const std::string first = fields_of(note, *m)[m->fields.front()];
    if (first.empty()) {
      error = "cannot create note because it is empty";
      return false;
    }
    for (const Note& n : notes) {
      if (n.model == type && n.fields.at(m->fields.front()) == first) {
        error = "cannot create note because it is a duplicate";
        return false;
      }
    }
    if (const auto refusal = refusals.find(first); refusal != refusals.end()) {
      error = refusal->second;
      return false;
    }
    return true;
  }

  Json add(const Json& note) {
    const std::string type = text(note, "modelName");
    notes.push_back(
        {type, text(note, "deckName"), fields_of(note, *model(type)), note.value("tags", Json())});
    return 1496198395707 + static_cast<long long>(notes.size());
  }

  static std::string decoded(const std::string& base64) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : base64) {
      const size_t v = alphabet.find(c);
      if (v == std::string::npos) continue;  // "=" and anything else
      bits = bits << 6 | static_cast<unsigned>(v);
      count += 6;
      if (count >= 8) {
        count -= 8;
        out += static_cast<char>(bits >> count & 0xff);
      }
    }
    return out;
  }

  void loop() {
    while (running_) {
      const int c = accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      std::string in;
      char buf[4096];
      size_t header_end = std::string::npos;
      size_t length = 0;
      for (;;) {
        const ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
        if (header_end == std::string::npos &&
            (header_end = in.find("\r\n\r\n")) != std::string::npos) {
          const size_t at = in.find("Content-Length: ");
          if (at != std::string::npos) length = std::stoul(in.substr(at + 16));
        }
        if (header_end != std::string::npos && in.size() >= header_end + 4 + length) break;
      }
      if (answer_delay_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(answer_delay_ms));
      const std::string body =
          header_end == std::string::npos ? "" : answer(in.substr(header_end + 4, length));
      const std::string out =
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(c, out.data(), out.size());
      close(c);
    }
  }

  std::mutex mutex_;
  int listener_ = -1;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace anki
