// A stand-in for Anki with its AnkiConnect add-on, answering as the add-on's
// documentation describes: {"result": ..., "error": ...} for each action, its own
// error strings ("unsupported action", "model was not found: <name>", "cannot create
// note because it is a duplicate"), and an error for an unsupported version.
// addNotes answers a list with null for each note it could not add.
// A hostile one is the same stand-in told to give a fixed body for an action
// (`raw_answers`: a flood of an error, odd numbers, no JSON at all) or to answer
// slowly (`answer_delay_ms`, before each answer).
// answer() is the add-on's logic; serve() puts it on a loopback port over plain
// HTTP/1.1, one request per connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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
    int cards;  // card templates
  };
  std::vector<Model> models = {{"穴埋め", {"テキスト", "追加情報"}, 1},
                               {"基本", {"表面", "裏面"}, 1},
                               {"基本（裏表反転カード付き）", {"表面", "裏面"}, 2}};
  std::vector<std::string> actions;  // every action asked, in order
  std::set<std::string> decks;
  std::vector<std::string> added_notes;  // the added notes' fields, model name first
  std::vector<Json> tags;                // the added notes' tags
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
    if (a == "modelFieldNames" || a == "modelTemplates") {
      const std::string name = text(params, "modelName");
      for (const auto& m : models) {
        if (name != m.name) continue;
        if (a == "modelFieldNames") return reply(m.fields, "");
        Json templates = Json::object();
        for (int i = 1; i <= m.cards; ++i)
          templates["Card " + std::to_string(i)] = {{"Front", "{{Front}}"}, {"Back", "{{Back}}"}};
        return reply(templates, "");
      }
      return reply(nullptr, "model was not found: " + name);
    }
    if (a == "createDeck") {
      if (const std::string deck = text(params, "deck"); !deck.empty()) decks.insert(deck);
      return reply(1519323742721, "");
    }
    if (a == "canAddNotes") {
      Json list = Json::array();
      if (params.contains("notes") && params["notes"].is_array())
        for (const Json& n : params["notes"]) list.push_back(!duplicate(n));
      return reply(list, "");
    }
    if (a == "addNotes") {
      if (!params.contains("notes") || !params["notes"].is_array())
        return reply(nullptr, "notes is required");
      Json list = Json::array();
      for (const Json& n : params["notes"]) {
        std::string error;
        list.push_back(add(n, error));
      }
      return reply(list, "");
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

  // An answer's body as the add-on writes it.
  static std::string reply(const Json& result, const std::string& error) {
    return Json{{"result", result}, {"error", error.empty() ? Json(nullptr) : Json(error)}}.dump();
  }

 private:
  static std::string text(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
  }

  // Adds one note: its id, or null and the add-on's error.
  Json add(const Json& note, std::string& error) {
    const auto refuse = [&error](const char* why) {
      error = why;
      return Json(nullptr);
    };
    if (duplicate(note)) return refuse("cannot create note because it is a duplicate");
    const std::string model = text(note, "modelName");
    if (model.empty() || !note.contains("fields") || !note["fields"].is_object())
      return refuse("invalid note");
    // The fields in the note type's order.
    std::string fields = model;
    for (const auto& m : models)
      if (m.name == model)
        for (const std::string& f : m.fields)
          fields += "|" + f + "=" + text(note["fields"], f.c_str());
    if (!decks.count(text(note, "deckName"))) return refuse("deck was not found");
    added_notes.push_back(fields);
    tags.push_back(note.value("tags", Json()));
    return 1496198395707 + static_cast<long long>(added_notes.size());
  }

  // As Anki checks: a note of the same type whose first field is the same.
  bool duplicate(const Json& note) {
    const std::string model = text(note, "modelName");
    if (model.empty() || !note.contains("fields") || !note["fields"].is_object()) return false;
    for (const auto& m : models) {
      if (m.name != model || m.fields.empty()) continue;
      const auto first = note["fields"].find(m.fields[0]);
      if (first == note["fields"].end() || !first->is_string()) return false;
      const std::string prefix = m.name + "|" + m.fields[0] + "=" + first->get<std::string>() + "|";
      for (const std::string& n : added_notes)
        if (n.rfind(prefix, 0) == 0) return true;
    }
    return false;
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
