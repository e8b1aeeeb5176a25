// A stand-in for Anki with its AnkiConnect add-on, answering as the add-on's
// documentation describes: {"result": ..., "error": ...} for each action, its own
// error strings ("unsupported action", "model was not found: <name>", "cannot create
// note because it is a duplicate"), and an error for an unsupported version.
// addNotes answers a list with null for each note it could not add.
// answer() is the add-on's logic; serve() puts it on a loopback port over plain
// HTTP/1.1, one request per connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "anki/json.h"

namespace anki {

class AnkiStandIn {
 public:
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
  std::vector<std::string> added_notes;  // the added notes' JSON fields, model name first
  int answer_delay_ms = 0;

  ~AnkiStandIn() { stop(); }

  std::string answer(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto json = parse_json(request);
    if (!json || !json->object()) return reply("null", "request was not JSON");
    const JsonValue* action = json->member("action");
    const JsonValue* v = json->member("version");
    if (!action || !action->text()) return reply("null", "action is required");
    actions.push_back(*action->text());
    if (*action->text() == "version") return reply(std::to_string(version), "");
    if (!v || !v->number() || *v->number() > version) return reply("null", "unsupported version");
    const JsonValue* params = json->member("params");
    auto param = [&](const char* name) -> const JsonValue* {
      return params ? params->member(name) : nullptr;
    };
    const std::string& a = *action->text();
    if (a == "modelNames") {
      std::string list;
      for (const auto& m : models) list += (list.empty() ? "" : ",") + json_quote(m.name);
      return reply("[" + list + "]", "");
    }
    if (a == "modelFieldNames" || a == "modelTemplates") {
      const JsonValue* name = param("modelName");
      for (const auto& m : models) {
        if (!name || !name->text() || *name->text() != m.name) continue;
        std::string list;
        if (a == "modelFieldNames") {
          for (const auto& f : m.fields) list += (list.empty() ? "" : ",") + json_quote(f);
          return reply("[" + list + "]", "");
        }
        for (int i = 1; i <= m.cards; ++i)
          list += (list.empty() ? "" : ",") + json_quote("Card " + std::to_string(i)) +
                  ":{\"Front\":\"{{Front}}\",\"Back\":\"{{Back}}\"}";
        return reply("{" + list + "}", "");
      }
      return reply(
          "null", "model was not found: " + (name && name->text() ? *name->text() : std::string()));
    }
    if (a == "createDeck") {
      const JsonValue* deck = param("deck");
      if (deck && deck->text()) decks.insert(*deck->text());
      return reply("1519323742721", "");
    }
    if (a == "canAddNotes") {
      const JsonValue* notes = param("notes");
      std::string list;
      if (notes && notes->array())
        for (const JsonValue& n : *notes->array())
          list += std::string(list.empty() ? "" : ",") + (duplicate(n) ? "false" : "true");
      return reply("[" + list + "]", "");
    }
    if (a == "addNote") {
      const JsonValue* note = param("note");
      if (!note) return reply("null", "note is required");
      std::string error;
      const std::string id = add(*note, error);
      return reply(id, error);
    }
    if (a == "addNotes") {
      const JsonValue* notes = param("notes");
      if (!notes || !notes->array()) return reply("null", "notes is required");
      std::string list;
      for (const JsonValue& n : *notes->array()) {
        std::string error;
        list += (list.empty() ? "" : ",") + add(n, error);
      }
      return reply("[" + list + "]", "");
    }
    return reply("null", "unsupported action");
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

 private:
  static std::string reply(const std::string& result, const std::string& error) {
    return "{\"result\": " + result +
           ", \"error\": " + (error.empty() ? "null" : json_quote(error)) + "}";
  }

  // Adds one note: its id, or "null" and the add-on's error.
  std::string add(const JsonValue& note, std::string& error) {
    const auto refuse = [&error](const char* why) {
      error = why;
      return std::string("null");
    };
    if (duplicate(note)) return refuse("cannot create note because it is a duplicate");
    const JsonValue* model = note.member("modelName");
    const JsonValue* fields = note.member("fields");
    if (!model || !model->text() || !fields || !fields->object()) return refuse("invalid note");
    // The fields in the note type's order (the JSON object's own order is lost).
    std::string text = *model->text();
    for (const auto& m : models)
      if (m.name == *model->text())
        for (const std::string& f : m.fields) {
          const JsonValue* value = fields->member(f);
          text += "|" + f + "=" + (value && value->text() ? *value->text() : "");
        }
    const JsonValue* deck = note.member("deckName");
    if (!deck || !deck->text() || !decks.count(*deck->text())) return refuse("deck was not found");
    added_notes.push_back(text);
    return std::to_string(1496198395707 + added_notes.size());
  }

  // As Anki checks: a note of the same type whose first field is the same.
  bool duplicate(const JsonValue& note) {
    const JsonValue* model = note.member("modelName");
    const JsonValue* fields = note.member("fields");
    if (!model || !model->text() || !fields) return false;
    for (const auto& m : models) {
      if (m.name != *model->text() || m.fields.empty()) continue;
      const JsonValue* first = fields->member(m.fields[0]);
      if (!first || !first->text()) return false;
      const std::string prefix = m.name + "|" + m.fields[0] + "=" + *first->text() + "|";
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
