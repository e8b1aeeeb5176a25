#include "app/anki_texts.h"

#include "text/one_line.h"

namespace app {

std::string anki_outcome_text(const anki::AnkiOutcome& outcome) {
  using anki::AnkiResult;
  const std::string name = text::cut_line(outcome.name, kMaxEntryNameChars);
  switch (outcome.result) {
    case AnkiResult::kAdded: {
      std::string text = "Ankiに追加しました: " + name + "、ノート" +
                         std::to_string(outcome.added) + "件（" +
                         text::cut_line(outcome.deck, kMaxEntryNameChars) + "）";
      if (outcome.already > 0)
        text += "。" + std::to_string(outcome.already) + "件はすでにあります";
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
      return "Ankiが受け付けませんでした：" +
             text::cut_line(outcome.peer_error, kMaxPeerErrorChars);
    case AnkiResult::kNoTwoFieldType:
      return "Ankiに、表と裏の二つのフィールドを持つノートタイプがありません。";
  }
  return "Ankiに接続できません。Ankiを起動し、アドオン「AnkiConnect」を入れてください。";
}

}  // namespace app
