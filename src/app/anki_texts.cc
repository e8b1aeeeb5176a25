#include "app/anki_texts.h"

#include "text/one_line.h"
#include "text/white_space.h"

namespace app {

namespace {

std::string sentence(const anki::AnkiOutcome& outcome) {
  using anki::AnkiResult;
  std::string name = text::cut_line(outcome.name, kMaxEntryNameChars);
  if (outcome.entries > 1) name += "ほか" + std::to_string(outcome.entries - 1) + "語";
  const std::string reason = text::cut_line(outcome.peer_error, kMaxPeerErrorChars);
  switch (outcome.result) {
    case AnkiResult::kAdded: {
      std::string text = "Ankiに追加しました: " + name + "、新しいノート" +
                         std::to_string(outcome.added) + "件（" +
                         text::cut_line(outcome.deck, kMaxEntryNameChars) + "）";
      if (outcome.already > 0)
        text += "。" + std::to_string(outcome.already) + "件はすでにあります";
      if (outcome.refused > 0) {
        text += "。" + std::to_string(outcome.refused) + "件は受け付けられませんでした";
        if (!reason.empty()) text += "（" + reason + "）";
      }
      if (outcome.type_made)
        text += "。ノートタイプ「" + text::cut_line(outcome.note_type, kMaxEntryNameChars) +
                "」を作りました";
      return text;
    }
    case AnkiResult::kAlreadyThere:
      return "Ankiにすでにあります: " + name;
    case AnkiResult::kNoForms:
      return "Ankiに送る語形がありません: " + name;
    case AnkiResult::kNoAnswer:
      break;
    case AnkiResult::kTooSlow:
      return "Ankiの答えが遅すぎるため、追加をやめました。";
    case AnkiResult::kNotAnkiConnect:
      return "Ankiの答えを読めません（AnkiConnectではないようです）。";
    case AnkiResult::kNoResult:
      return "Ankiの答えを読めません（AnkiConnectが古すぎるようです）。";
    case AnkiResult::kVersionTooOld:
      return "AnkiConnectが古すぎます（版 " + std::to_string(outcome.version) +
             "）。アドオンを更新してください。";
    case AnkiResult::kRefused:
      return reason.empty() ? std::string("Ankiが受け付けませんでした。")
                            : "Ankiが受け付けませんでした：" + reason;
    case AnkiResult::kTypeChanged:
      return "Ankiのノートタイプ「" + text::cut_line(outcome.note_type, kMaxEntryNameChars) +
             "」のフィールドが変えられているため、送りませんでした。";
  }
  return "Ankiに接続できません。Ankiを起動し、アドオン「AnkiConnect」を入れてください。";
}

}  // namespace

std::string anki_outcome_text(const anki::AnkiOutcome& outcome) {
  return text::cut_line(sentence(outcome), kMaxSentenceChars);
}

std::string chosen_deck(std::string_view text, std::string_view fallback) {
  const std::string line = text::one_line(text);
  const std::string_view deck = text::trim_white_space(line);
  return std::string(deck.empty() ? fallback : deck);
}

}  // namespace app
