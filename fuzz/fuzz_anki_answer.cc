// AnkiConnect's answers through a whole conversation: reading each answer, the note
// type made or checked, the notes and the counts, and the sentence the learner reads.
//
// Input: the answers to the conversation's requests in turn, each ended by a byte
// 0x1e (which JSON never holds outside a string, nor raw inside one). When the
// answers run out, the next request finds nothing listening.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "anki/anki_connect.h"
#include "app/anki_texts.h"
#include "fuzz_checks.h"

using czt_fuzz::code_points;
using czt_fuzz::require;
using czt_fuzz::valid_utf8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  size_t requests = 0;
  const anki::Post post = [&](const std::string& body, long timeout_ms) {
    ++requests;
    require(valid_utf8(body), "requests are UTF-8");
    require(timeout_ms > 0 && timeout_ms <= anki::AnkiSettings{}.request_timeout_ms,
            "each request has a limit");
    if (rest.empty()) throw std::runtime_error("nothing listens");
    const auto [answer, after, found] = czt_fuzz::split_at(rest, '\x1e');
    (void)found;
    rest = after;
    return std::string(answer);
  };

  notebook::SavedEntry entry;
  entry.word = "potoka";
  entry.base_form = "po-tok";
  entry.rows = {{"pád", "jednotné číslo", "množné číslo"}, {"1. pád", "potok", "potoky"}};
  const anki::AnkiSettings settings;
  const anki::AnkiOutcome outcome = anki::add_to_anki({entry}, settings, post);

  // Two forms make two notes; every request was asked for by the conversation, not by
  // the answers: version, modelNames, createModel or modelFieldNames and a
  // modelFieldAdd per field at most, deckNames, createDeck, canAddNotesWithErrorDetail,
  // addNotes (no sounds are given).
  require(outcome.added + outcome.already + outcome.refused <= 2,
          "no more notes counted than were made");
  require(requests <= 7 + table::card_fields().size(), "the requests are bounded");
  if (outcome.was_added()) require(outcome.added >= 1, "an added outcome added a note");
  if (outcome.result == anki::AnkiResult::kVersionTooOld)
    require(outcome.version >= 0 && outcome.version < settings.version, "an old version is old");

  const std::string text = app::anki_outcome_text(outcome);
  require(valid_utf8(text), "the sentence is UTF-8");
  require(text.find_first_of("\r\n\t") == std::string::npos, "the sentence is one line");
  require(code_points(text) <= 200, "the sentence is short");
  return 0;
}
