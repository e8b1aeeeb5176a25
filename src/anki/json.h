// The little JSON the notebook speaks with AnkiConnect: values read from an answer,
// and strings quoted for a request. Pure; no toolkit.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace anki {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue>;

struct JsonValue {
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
               std::shared_ptr<JsonObject>>
      v;

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(v); }
  const bool* boolean() const { return std::get_if<bool>(&v); }
  const double* number() const { return std::get_if<double>(&v); }
  const std::string* text() const { return std::get_if<std::string>(&v); }
  const JsonArray* array() const {
    auto p = std::get_if<std::shared_ptr<JsonArray>>(&v);
    return p ? p->get() : nullptr;
  }
  const JsonObject* object() const {
    auto p = std::get_if<std::shared_ptr<JsonObject>>(&v);
    return p ? p->get() : nullptr;
  }
  // A member of an object; nothing for a missing one or a value that is no object.
  const JsonValue* member(const std::string& name) const;
};

// The value of a whole JSON text; nothing when it is not JSON (or nests deeper than
// 64 levels).
std::optional<JsonValue> parse_json(std::string_view text);

// `text` as a JSON string, quotes included; control characters and non-ASCII-safe
// characters escaped, so any bytes make a valid request.
std::string json_quote(std::string_view text);

}  // namespace anki
