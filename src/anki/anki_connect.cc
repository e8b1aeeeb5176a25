#include "anki/anki_connect.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace anki {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// AnkiConnect's answers nest three levels; deeper ones are refused before they are
// built, which also keeps the library's recursive copies and comparisons shallow.
constexpr int kMaxDepth = 32;

// A failure of the conversation: the outcome's kind and its data.
struct Stop {
  AnkiResult result;
  std::string peer_error = {};
  int version = 0;
};

// An answer's integer within [low, high]; nothing for a fraction, a number out of
// range, or any other type. The range is checked on the library's own 64-bit types,
// before any narrowing.
std::optional<std::int64_t> integer_in(const Json& value, std::int64_t low, std::int64_t high) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (low > 0 && u < static_cast<std::uint64_t>(low)) return std::nullopt;
    if (high < 0 || u > static_cast<std::uint64_t>(high)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i < low || i > high) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

// The strings of an array answer, in order; other items are left out.
std::vector<std::string> strings_of(const Json& value) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const Json& item : value)
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

// The "result" of one answer body, or a Stop saying why there is none.
Json result_of(const std::string& body) {
  bool too_deep = false;
  const Json::parser_callback_t depth_check = [&too_deep](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) too_deep = true;
    return !too_deep;
  };
  Json reply = Json::parse(body, depth_check, /*allow_exceptions=*/false);
  if (too_deep || reply.is_discarded() || !reply.is_object())
    throw Stop{AnkiResult::kNotAnkiConnect};
  if (const auto error = reply.find("error"); error != reply.end() && error->is_string())
    throw Stop{AnkiResult::kRefused, error->get<std::string>()};
  const auto result = reply.find("result");
  if (result == reply.end()) throw Stop{AnkiResult::kNoResult};
  return std::move(*result);
}

// The conversation's requests, each within what is left of its deadline.
class Conversation {
 public:
  Conversation(const AnkiSettings& settings, const Post& post)
      : settings_(settings),
        post_(post),
        deadline_(Clock::now() + std::chrono::milliseconds(settings.conversation_deadline_ms)) {}

  // One action: its "result", or a Stop.
  Json call(std::string_view action, Json params = nullptr) {
    Json request = {{"action", action}, {"version", settings_.version}};
    if (!params.is_null()) request["params"] = std::move(params);
    // Text that is not UTF-8 (a damaged saved entry) is sent as U+FFFD rather than
    // failing the request.
    const std::string body = request.dump(-1, ' ', false, Json::error_handler_t::replace);
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) throw Stop{AnkiResult::kTooSlow};
    std::string answer;
    try {
      answer =
          post_(body, static_cast<long>(std::min<long long>(settings_.request_timeout_ms, left)));
    } catch (const std::exception&) {
      throw Stop{Clock::now() >= deadline_ ? AnkiResult::kTooSlow : AnkiResult::kNoAnswer};
    }
    return result_of(answer);
  }

 private:
  const AnkiSettings& settings_;
  const Post& post_;
  Clock::time_point deadline_;
};

bool is_cloze(const std::string& model) {
  for (const char* mark : {"Cloze", "cloze", "穴埋め"})
    if (model.find(mark) != std::string::npos) return true;
  return false;
}

struct NoteType {
  std::string name;
  std::string front_field;
  std::string back_field;
  bool reversed = false;  // makes a card for each direction itself
};

// A two-field type with two card templates if there is one among the first types
// examined, else the first two-field type; cloze types never.
std::optional<NoteType> choose_note_type(Conversation& anki, size_t max_examined) {
  std::optional<NoteType> chosen;
  size_t examined = 0;
  for (const std::string& name : strings_of(anki.call("modelNames"))) {
    if (is_cloze(name)) continue;
    if (++examined > max_examined) break;
    const Json model = {{"modelName", name}};
    const Json fields = anki.call("modelFieldNames", model);
    if (!fields.is_array() || fields.size() != 2 || !fields[0].is_string() ||
        !fields[1].is_string() || fields[0] == fields[1])
      continue;
    const Json templates = anki.call("modelTemplates", model);
    const bool reversed = templates.is_object() && templates.size() == 2;
    NoteType type{name, fields[0].get<std::string>(), fields[1].get<std::string>(), reversed};
    if (reversed) return type;
    if (!chosen) chosen = std::move(type);
  }
  return chosen;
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

AnkiOutcome add_to_anki(const notebook::SavedEntry& entry, const AnkiSettings& settings,
                        const Post& post, const GenderName& gender_name) {
  AnkiOutcome outcome;
  outcome.name = entry_name(entry);
  outcome.deck = settings.deck;
  Conversation anki(settings, post);
  try {
    const std::optional<std::int64_t> version = integer_in(anki.call("version"), 0, INT_MAX);
    if (!version) throw Stop{AnkiResult::kNotAnkiConnect};
    if (*version < settings.version)
      throw Stop{AnkiResult::kVersionTooOld, {}, static_cast<int>(*version)};

    std::vector<table::Flashcard> cards = anki_cards(entry, gender_name);
    if (cards.empty()) throw Stop{AnkiResult::kNoForms};
    const std::optional<NoteType> type = choose_note_type(anki, settings.max_note_types);
    if (!type) throw Stop{AnkiResult::kNoTwoFieldType};
    if (!type->reversed) {
      const size_t forward = cards.size();
      for (size_t i = 0; i < forward; ++i) cards.push_back({cards[i].back, cards[i].front});
    }

    anki.call("createDeck", {{"deck", settings.deck}});
    Json notes = Json::array();
    for (const table::Flashcard& card : cards)
      notes.push_back({{"deckName", settings.deck},
                       {"modelName", type->name},
                       {"fields",
                        {{type->front_field, html_escaped(card.front)},
                         {type->back_field, html_escaped(card.back)}}},
                       {"tags", Json::array({settings.tag})}});

    // Only the notes Anki does not have yet; an answer that is no list of booleans
    // lets every note through to addNotes, which refuses duplicates itself.
    const Json can = anki.call("canAddNotes", {{"notes", notes}});
    Json fresh = Json::array();
    for (size_t i = 0; i < notes.size(); ++i) {
      const bool known = can.is_array() && i < can.size() && can[i].is_boolean();
      if (!known || can[i].get<bool>()) fresh.push_back(notes[i]);
    }
    if (fresh.empty()) throw Stop{AnkiResult::kAlreadyThere};

    const size_t sent = fresh.size();
    const Json ids = anki.call("addNotes", {{"notes", std::move(fresh)}});
    // An id for each note added (null for one refused); no more than were sent count.
    size_t count = 0;
    if (ids.is_array())
      for (size_t i = 0; i < ids.size() && i < sent; ++i) count += ids[i].is_number_integer();
    if (count == 0) throw Stop{AnkiResult::kAlreadyThere};
    outcome.result = AnkiResult::kAdded;
    outcome.added = count;
    outcome.already = notes.size() > count ? notes.size() - count : 0;
  } catch (const Stop& stop) {
    outcome.result = stop.result == AnkiResult::kRefused && is_duplicate_error(stop.peer_error)
                         ? AnkiResult::kAlreadyThere
                         : stop.result;
    outcome.peer_error = stop.peer_error;
    outcome.version = stop.version;
  }
  return outcome;
}

}  // namespace anki
