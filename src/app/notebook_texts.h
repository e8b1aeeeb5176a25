// The notebook's words for the learner: the status line's message for a problem of the
// store, a date as the notebook window shows it, what the window says of an entry's
// lookups, and the messages of an Anki export. Pure; no toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "notebook/notebook_store.h"

namespace app {

// The status line's one message for a problem of the store.
std::string problem_text(const notebook::Problem& problem);

// A date in local time, as the notebook shows it: "2026-12-15".
std::string date_text(notebook::Seconds when);

// Beside the lemma line, from an entry's second lookup on: "3回目"; "" before.
std::string lookup_count_text(std::int64_t count);

// The lookup of an entry not saved on which the status line says how to save it,
// and what it says: "3回目の検索です。Ctrl+S で単語帳に保存できます".
inline constexpr std::int64_t kSaveHintLookup = 3;
std::string save_hint_text(std::int64_t count);

// The status line's messages of an Anki export to the file shown as `file_name`. A
// failed or cancelled export has left the file as it was, and says so.
std::string export_progress_text(std::size_t done, std::size_t total);
std::string export_written_text(std::size_t words, const std::string& file_name);
std::string export_failed_text(std::error_code error, const std::string& file_name);
inline constexpr const char* kExportCancelledText =
    "書き出しを中止しました。ファイルは書き換えていません。";
inline constexpr const char* kExportUnreadableText =
    "単語帳を読めなかったため、書き出せませんでした。ファイルは書き換えていません。";
inline constexpr const char* kExportRunningText = "書き出しの途中です。";

}  // namespace app
