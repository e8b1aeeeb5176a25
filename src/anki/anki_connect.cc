#include "anki/anki_connect.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "anki/base64.h"
#include "anki/note_type.h"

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

  // Whether more than `ms` milliseconds of the deadline are left.
  bool has_left(long ms) const { return Clock::now() + std::chrono::milliseconds(ms) < deadline_; }

 private:
  const AnkiSettings& settings_;
  const Post& post_;
  Clock::time_point deadline_;
};

bool is_duplicate_error(const std::string& message) {
  return message.find("duplicate") != std::string::npos;
}

// The program's note type made, or a type of its name made ready for the notes.
// Whether it was made; a Stop when it cannot take them.
bool prepare_note_type(Conversation& anki, const std::string& name,
                       std::span<const table::CardField> fields) {
  const std::vector<std::string> names = strings_of(anki.call("modelNames"));
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    Json templates = Json::array();
    for (const CardTemplate& t : note_type_templates(fields))
      templates.push_back({{"Name", t.name}, {"Front", t.front}, {"Back", t.back}});
    anki.call("createModel", {{"modelName", name},
                              {"inOrderFields", note_type_fields(fields)},
                              {"css", note_type_style()},
                              {"isCloze", false},
                              {"cardTemplates", std::move(templates)}});
    return true;
  }
  const FieldPlan plan =
      plan_fields(strings_of(anki.call("modelFieldNames", {{"modelName", name}})), fields);
  if (plan.kind == FieldPlan::kChanged) throw Stop{AnkiResult::kTypeChanged};
  for (const std::string& field : plan.missing)
    anki.call("modelFieldAdd", {{"modelName", name}, {"fieldName", field}});
  return false;
}

void prepare_deck(Conversation& anki, const std::string& deck) {
  const std::vector<std::string> decks = strings_of(anki.call("deckNames"));
  if (std::find(decks.begin(), decks.end(), deck) == decks.end())
    anki.call("createDeck", {{"deck", deck}});
}

// One note of the conversation: its card and what became of it.
struct Note {
  table::Card card;
  enum State { kUnknown, kNew, kThere, kRefused } state = kUnknown;
  std::string refusal = {};
};

Json note_json(const table::Card& card, const AnkiSettings& settings) {
  Json fields = Json::object();
  const std::span<const table::CardField> table = table::card_fields();
  for (size_t i = 0; i < table.size() && i < card.values.size(); ++i)
    fields[std::string(table[i].name)] = html_escaped(card.values[i]);
  return {{"deckName", settings.deck},
          {"modelName", settings.note_type},
          {"fields", std::move(fields)},
          {"tags", Json::array({settings.tag})}};
}

size_t field_index(std::string_view name) {
  const std::span<const table::CardField> table = table::card_fields();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name) return i;
  return table.size();
}

// Each new note's sound stored once per file: its field then names the file as Anki
// stored it, or is emptied when the sound cannot be made or stored. Sounds are
// stored while more than `reserve_ms` of the deadline is left, so that a slow Anki
// or a large send costs the last notes their sound, never the notes.
void store_sounds(Conversation& anki, std::vector<Note>& notes, const SoundWav& sound_wav,
                  long reserve_ms) {
  constexpr std::string_view kOpen = "[sound:";
  const size_t sound = field_index(table::kSoundField);
  const size_t form = field_index(table::kFormField);
  std::map<std::string, std::string> stored;  // the field's value as made -> as stored
  for (Note& note : notes) {
    if (note.state != Note::kNew || sound >= note.card.values.size() ||
        form >= note.card.values.size())
      continue;
    std::string& value = note.card.values[sound];
    if (!value.starts_with(kOpen) || !value.ends_with("]")) continue;
    auto known = stored.find(value);
    if (known == stored.end()) {
      std::string as_stored;
      const std::string file = value.substr(kOpen.size(), value.size() - kOpen.size() - 1);
      const std::optional<std::string> wav =
          anki.has_left(reserve_ms) ? sound_wav(note.card.values[form]) : std::nullopt;
      if (wav && anki.has_left(reserve_ms)) {
        try {
          const Json name =
              anki.call("storeMediaFile", {{"filename", file}, {"data", base64(*wav)}});
          if (name.is_string() && !name.get<std::string>().empty())
            as_stored = "[sound:" + name.get<std::string>() + "]";
        } catch (const Stop& stop) {
          // The add-on's refusal of one file costs its notes their sound, not the notes.
          if (stop.result != AnkiResult::kRefused) throw;
        }
      }
      known = stored.emplace(value, as_stored).first;
    }
    value = known->second;
  }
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

AnkiOutcome add_to_anki(const std::vector<notebook::SavedEntry>& entries,
                        const AnkiSettings& settings, const Post& post,
                        const NoteSources& sources) {
  AnkiOutcome outcome;
  if (!entries.empty()) outcome.name = entry_name(entries.front());
  outcome.entries = entries.size();
  outcome.deck = settings.deck;
  outcome.note_type = settings.note_type;
  Conversation anki(settings, post);
  try {
    const std::optional<std::int64_t> version = integer_in(anki.call("version"), 0, INT_MAX);
    if (!version) throw Stop{AnkiResult::kNotAnkiConnect};
    if (*version < settings.version)
      throw Stop{AnkiResult::kVersionTooOld, {}, static_cast<int>(*version)};

    // The notes, each key once: two words of one entry make the same notes. Without
    // a way to make the sounds, no note names one.
    CardSources cards = sources.cards;
    if (!sources.sound_wav) cards.sound_file_of = {};
    std::vector<Note> notes;
    std::set<std::string> keys;
    for (const notebook::SavedEntry& entry : entries)
      for (table::Card& card : anki_cards(entry, cards))
        if (keys.insert(card[table::kKeyField]).second) notes.push_back({std::move(card)});
    if (notes.empty()) throw Stop{AnkiResult::kNoForms};

    outcome.type_made = prepare_note_type(anki, settings.note_type, sources.fields);
    prepare_deck(anki, settings.deck);

    Json all = Json::array();
    for (const Note& note : notes) all.push_back(note_json(note.card, settings));
    // Which are new. An answer that is no list of such objects lets every note through
    // to addNotes, which refuses duplicates itself.
    const Json can = anki.call("canAddNotesWithErrorDetail", {{"notes", std::move(all)}});
    for (size_t i = 0; i < notes.size(); ++i) {
      Note& note = notes[i];
      note.state = Note::kNew;
      if (!can.is_array() || i >= can.size() || !can[i].is_object()) continue;
      const auto can_add = can[i].find("canAdd");
      if (can_add == can[i].end() || !can_add->is_boolean() || can_add->get<bool>()) continue;
      const auto error = can[i].find("error");
      note.refusal = error != can[i].end() && error->is_string() ? error->get<std::string>() : "";
      note.state = is_duplicate_error(note.refusal) ? Note::kThere : Note::kRefused;
    }
    for (const Note& note : notes) {
      if (note.state == Note::kThere) ++outcome.already;
      if (note.state == Note::kRefused) {
        if (outcome.refused++ == 0) outcome.peer_error = note.refusal;
      }
    }
    if (outcome.already + outcome.refused == notes.size())
      throw Stop{outcome.refused > 0 ? AnkiResult::kRefused : AnkiResult::kAlreadyThere,
                 outcome.peer_error};

    // What addNotes needs is kept: two requests' limits.
    if (sources.sound_wav)
      store_sounds(anki, notes, sources.sound_wav, 2 * settings.request_timeout_ms);
    Json fresh = Json::array();
    for (const Note& note : notes)
      if (note.state == Note::kNew) fresh.push_back(note_json(note.card, settings));
    const size_t sent = fresh.size();
    const Json ids = anki.call("addNotes", {{"notes", std::move(fresh)}});
    // An id for each note added (null for one refused); no more than were sent count.
    size_t count = 0;
    if (ids.is_array())
      for (size_t i = 0; i < ids.size() && i < sent; ++i) count += ids[i].is_number_integer();
    outcome.refused += sent - count;
    if (count == 0) throw Stop{AnkiResult::kRefused, outcome.peer_error};
    outcome.result = AnkiResult::kAdded;
    outcome.added = count;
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
