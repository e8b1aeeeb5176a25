// What the learner reads for each outcome of sending an entry to Anki, and that text
// from a hostile peer or a hostile saved entry reaches it only as one short line.
#include "app/anki_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../anki/anki_stand_in.h"
#include "text/utf8.h"

namespace app {
namespace {

using anki::AnkiOutcome;
using anki::AnkiResult;
using ::testing::HasSubstr;

AnkiOutcome outcome(AnkiResult result) {
  AnkiOutcome o;
  o.result = result;
  o.name = "potoka（potok）";
  o.entries = 1;
  o.deck = "チェコ語";
  o.note_type = "チェコ語変化表";
  return o;
}

struct SentenceCase {
  const char* name;
  AnkiOutcome outcome;
  const char* sentence;
};

class AnkiSentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(AnkiSentence, IsTheProgramsOwn) {
  EXPECT_EQ(anki_outcome_text(GetParam().outcome), GetParam().sentence);
}

AnkiOutcome added(size_t count, size_t already) {
  AnkiOutcome o = outcome(AnkiResult::kAdded);
  o.added = count;
  o.already = already;
  return o;
}

AnkiOutcome added_of(size_t entries, size_t count, size_t refused, const std::string& why,
                     bool type_made) {
  AnkiOutcome o = added(count, 0);
  o.entries = entries;
  o.refused = refused;
  o.peer_error = why;
  o.type_made = type_made;
  return o;
}

AnkiOutcome too_old(int version) {
  AnkiOutcome o = outcome(AnkiResult::kVersionTooOld);
  o.version = version;
  return o;
}

AnkiOutcome refused(const std::string& error) {
  AnkiOutcome o = outcome(AnkiResult::kRefused);
  o.peer_error = error;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AnkiSentence,
    ::testing::Values(
        SentenceCase{"added", added(2, 0),
                     "Ankiに追加しました: potoka（potok）、新しいノート2件（チェコ語）"},
        SentenceCase{"added_some", added(1, 1),
                     "Ankiに追加しました: potoka（potok）、新しいノート1件（チェコ語）。1件はすで"
                     "にあります"},
        SentenceCase{"added_from_several_entries_and_the_type_made", added_of(3, 5, 0, "", true),
                     "Ankiに追加しました: potoka（potok）ほか2語、新しいノート5件（チェコ語）。"
                     "ノートタイプ「チェコ語変化表」を作りました"},
        SentenceCase{"added_and_one_refused",
                     added_of(1, 1, 1, "cannot create note because it is empty", false),
                     "Ankiに追加しました: potoka（potok）、新しいノート1件（チェコ語）。1件は受け"
                     "付けられませんでした（cannot create note because it is empty）"},
        SentenceCase{"already_there", outcome(AnkiResult::kAlreadyThere),
                     "Ankiにすでにあります: potoka（potok）"},
        SentenceCase{"no_forms", outcome(AnkiResult::kNoForms),
                     "Ankiに送る語形がありません: potoka（potok）"},
        SentenceCase{"no_answer", outcome(AnkiResult::kNoAnswer),
                     "Ankiに接続できません。Ankiを起動し、アドオン「AnkiConnect」を入れてくださ"
                     "い。"},
        SentenceCase{"too_slow", outcome(AnkiResult::kTooSlow),
                     "Ankiの答えが遅すぎるため、追加をやめました。"},
        SentenceCase{"not_anki_connect", outcome(AnkiResult::kNotAnkiConnect),
                     "Ankiの答えを読めません（AnkiConnectではないようです）。"},
        SentenceCase{"no_result", outcome(AnkiResult::kNoResult),
                     "Ankiの答えを読めません（AnkiConnectが古すぎるようです）。"},
        SentenceCase{"version_too_old", too_old(5),
                     "AnkiConnectが古すぎます（版 5）。アドオンを更新してください。"},
        SentenceCase{"refused", refused("unsupported action"),
                     "Ankiが受け付けませんでした：unsupported action"},
        SentenceCase{"refused_on_many_lines", refused("model\nwas not\r\nfound"),
                     "Ankiが受け付けませんでした：model was not  found"},
        SentenceCase{"refused_without_a_reason", refused(""), "Ankiが受け付けませんでした。"},
        SentenceCase{"type_changed", outcome(AnkiResult::kTypeChanged),
                     "Ankiのノートタイプ「チェコ語変化表」のフィールドが変えられているため、送り"
                     "ませんでした。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest sentence a status line may get.
constexpr size_t kLongestSentence = 200;

void expect_one_short_line(const std::string& text) {
  EXPECT_TRUE(text::is_valid_utf8(text));
  EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << text;
  EXPECT_LE(text::char_count(text), kLongestSentence) << text;
}

notebook::SavedEntry potoka() {
  notebook::SavedEntry e;
  e.word = "potoka";
  e.base_form = "po-tok";
  e.rows = {{"pád", "jednotné číslo"}, {"1. pád", "potok"}};
  return e;
}

// A hostile peer on the add-on's port, through the whole conversation and the
// sentence: one short line, whatever it answers.
struct HostileCase {
  const char* name;
  std::function<void(anki::AnkiStandIn&)> arrange;
  const char* part;  // a part of the sentence
};

class HostilePeer : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePeer, EndsInOneShortLine) {
  anki::AnkiStandIn peer;
  GetParam().arrange(peer);
  const std::string text = anki_outcome_text(anki::add_to_anki(
      {potoka()}, {}, [&peer](const std::string& body, long) { return peer.answer(body); }));
  expect_one_short_line(text);
  EXPECT_THAT(text, HasSubstr(GetParam().part));
}

std::string lines(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "line " + std::to_string(i) + "\n";
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Peers, HostilePeer,
    ::testing::Values(
        HostileCase{"error_of_10000_characters",
                    [](anki::AnkiStandIn& a) {
                      a.raw_answers["version"] =
                          anki::AnkiStandIn::reply(nullptr, std::string(10000, 'E'));
                    },
                    "Ankiが受け付けませんでした：EEEE"},
        HostileCase{"error_of_5000_lines",
                    [](anki::AnkiStandIn& a) {
                      a.raw_answers["createDeck"] = anki::AnkiStandIn::reply(nullptr, lines(5000));
                    },
                    "Ankiが受け付けませんでした：line 0 line 1 "},
        HostileCase{"error_of_wide_characters",
                    [](anki::AnkiStandIn& a) {
                      std::string wide;
                      for (int i = 0; i < 10000; ++i) wide += "\u2028全";
                      a.raw_answers["modelNames"] = anki::AnkiStandIn::reply(nullptr, wide);
                    },
                    "Ankiが受け付けませんでした： 全 全"},
        HostileCase{"a_flood_of_fields",
                    [](anki::AnkiStandIn& a) {
                      a.raw_answers["modelNames"] =
                          anki::AnkiStandIn::reply({"チェコ語変化表"}, "");
                      std::vector<std::string> fields;
                      for (int i = 0; i < 5000; ++i)
                        fields.push_back(std::string(1000, 'F') + std::to_string(i));
                      a.raw_answers["modelFieldNames"] = anki::AnkiStandIn::reply(fields, "");
                    },
                    "のフィールドが変えられているため"},
        HostileCase{"a_flood_of_refusals",
                    [](anki::AnkiStandIn& a) {
                      anki::AnkiStandIn::Json list = anki::AnkiStandIn::Json::array();
                      list.push_back({{"canAdd", false}, {"error", lines(5000)}});
                      a.raw_answers["canAddNotesWithErrorDetail"] =
                          anki::AnkiStandIn::reply(list, "");
                    },
                    "Ankiが受け付けませんでした：line 0 line 1 "},
        HostileCase{"version_minus_3e9",
                    [](anki::AnkiStandIn& a) {
                      a.raw_answers["version"] = "{\"result\": -3e9, \"error\": null}";
                    },
                    "AnkiConnectではないようです"},
        HostileCase{"version_minus_infinity",
                    [](anki::AnkiStandIn& a) {
                      a.raw_answers["version"] = "{\"result\": -1e999, \"error\": null}";
                    },
                    "AnkiConnectではないようです"},
        HostileCase{"ids_past_the_notes",
                    [](anki::AnkiStandIn& a) {
                      std::string ids;
                      for (int i = 0; i < 5000; ++i) ids += (i ? "," : "") + std::to_string(i);
                      a.raw_answers["addNotes"] = "{\"result\": [" + ids + "], \"error\": null}";
                    },
                    "新しいノート1件"}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved entry whose word and base form are floods (a damaged or hostile notebook).
TEST(AnkiSentence, AHostileSavedEntryIsNamedInOneShortLine) {
  anki::AnkiStandIn peer;
  notebook::SavedEntry e = potoka();
  e.word = std::string(1 << 20, 'w') + "\n";
  e.base_form = std::string(200 * 1024, 'b');
  e.rows = {{"pád", "jednotné číslo"}, {"1. pád", e.word}};
  const std::string text = anki_outcome_text(anki::add_to_anki(
      {e}, {}, [&peer](const std::string& body, long) { return peer.answer(body); }));
  expect_one_short_line(text);
  EXPECT_THAT(text, HasSubstr("Ankiに追加しました: www"));
  EXPECT_THAT(text, HasSubstr("…、新しいノート1件（チェコ語）"));
}

// Every part of a sentence long at once (a learner's deck name of a thousand
// characters, a flood of a reason, the type made): still one short line.
TEST(AnkiSentence, EveryPartLongAtOnceIsStillOneShortLine) {
  AnkiOutcome o = added_of(1000, 99999, 99999, std::string(1000, 'R'), true);
  o.already = 99999;
  o.name = std::string(1000, 'n');
  o.deck = std::string(1000, 'd');
  o.note_type = std::string(1000, 't');
  expect_one_short_line(anki_outcome_text(o));
  EXPECT_THAT(anki_outcome_text(o), ::testing::StartsWith("Ankiに追加しました: nnn"));
}

// The deck field's text as the deck the notes go to: trimmed and on one line, the
// default when nothing is left; Anki's "::" of a subdeck kept.
TEST(ChosenDeck, IsTheTrimmedTextOrTheDefault) {
  struct Case {
    const char* text;
    const char* deck;
  };
  const Case cases[] = {
      {"Čeština", "Čeština"},
      {"  Čeština\u3000", "Čeština"},
      {"Čeština::Slovesa", "Čeština::Slovesa"},
      {"a\tb\nc", "a b c"},
      {"", "チェコ語"},
      {" \u3000\t\n", "チェコ語"},
  };
  for (const Case& c : cases) EXPECT_EQ(chosen_deck(c.text, "チェコ語"), c.deck) << c.text;
}

}  // namespace
}  // namespace app
