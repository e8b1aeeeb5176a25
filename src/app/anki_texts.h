// The Anki side's words for the learner: the status line's one sentence for each
// outcome of an AnkiConnect conversation, and the sender's own. Text that came from
// outside (the add-on's error, a saved entry's word and base form) enters a sentence
// only as one cut line (text::cut_line), and no sentence is longer than
// kMaxSentenceChars characters or has a line break. Pure; no toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "anki/anki_connect.h"

namespace app {

// The most characters of the add-on's error, and of an entry's name, that a sentence
// quotes, and of a whole sentence (a long deck name and a refusal besides).
inline constexpr size_t kMaxPeerErrorChars = 80;
inline constexpr size_t kMaxEntryNameChars = 40;
inline constexpr size_t kMaxSentenceChars = 200;

// The sentence for an outcome: "Ankiに追加しました: potoka（potok）、新しいノート2件（チェコ語）。
// 1件はすでにあります". Several entries are named by the first: "potoka（potok）ほか2語".
std::string anki_outcome_text(const anki::AnkiOutcome& outcome);

// While a conversation runs.
inline constexpr const char* kAnkiSending = "Ankiに追加しています…";
// A request while one runs.
inline constexpr const char* kAnkiStillSending = "Ankiへの追加を待っています…";
// A conversation that ended in no outcome at all.
inline constexpr const char* kAnkiFailed = "Ankiに追加できませんでした。";

// The deck the learner's text names: the text on one line and trimmed, or `fallback`
// (the settings' default) when that leaves nothing.
std::string chosen_deck(std::string_view text, std::string_view fallback);

}  // namespace app
