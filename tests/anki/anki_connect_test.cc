#include "anki/anki_connect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "anki/local_post.h"
#include "anki_stand_in.h"

namespace anki {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

notebook::SavedEntry potoka() {
  notebook::SavedEntry e;
  e.word = "potoka";
  e.base_form = "po-tok";
  e.meaning = "<b>小川</b> & \"x\"";
  e.rows = {{"pád", "jednotné číslo", "množné číslo"},
            {"1. pád", "potok", "potoky"},
            {"4. pád", "potok", "potoky"}};
  return e;
}

Post through(AnkiStandIn& anki) {
  return [&anki](const std::string& body) { return anki.answer(body); };
}

// One note per distinct form, its places merged, into the reversed type (two
// fields, two card templates), whatever its name; the cloze type is never asked.
TEST(AnkiConnect, AddsANotePerFormToAReversedTypeWithoutAssumingNames) {
  AnkiStandIn anki;
  const AnkiOutcome outcome = add_to_anki(potoka(), "チェコ語", through(anki));
  EXPECT_TRUE(outcome.added);
  EXPECT_EQ(outcome.message, "Ankiに追加しました: potoka（potok）、ノート2件（チェコ語）");
  EXPECT_THAT(anki.actions, ElementsAre("version", "modelNames", "modelFieldNames",
                                        "modelTemplates", "modelFieldNames", "modelTemplates",
                                        "createDeck", "canAddNotes", "addNotes"));
  EXPECT_THAT(
      anki.added_notes,
      ElementsAre("基本（裏表反転カード付き）|表面=potok|裏面=potok：単数 １格・主格／４格・対格／"
                  "&lt;b&gt;小川&lt;/b&gt; &amp; \"x\"",
                  "基本（裏表反転カード付き）|表面=potoky|裏面=potok：複数 １格・主格／４格・対格／"
                  "&lt;b&gt;小川&lt;/b&gt; &amp; \"x\""));
}

// The notes are the file's cards: a verb's whole table names its model on each back.
TEST(AnkiConnect, TheModelOnTheNotesAsInTheFile) {
  AnkiStandIn anki;
  notebook::SavedEntry e;
  e.word = "nese";
  e.base_form = "nést";
  e.rows = {{"", "jednotné číslo", "množné číslo"},
            {"1. osoba", "nesu", "neseme"},
            {"2. osoba", "neseš", "nesete"},
            {"3. osoba", "nese", "nesou"},
            {"příčestí činné", "nesl", "nesli"}};
  EXPECT_TRUE(add_to_anki(e, "d", through(anki)).added);
  ASSERT_EQ(anki.added_notes.size(), 8u);
  EXPECT_EQ(anki.added_notes[4],
            "基本（裏表反転カード付き）|表面=nese|裏面=nést：3人称 単数／型：nese（e型）");
  const std::string_view back_field = "|裏面=";
  for (size_t i = 0; i < anki.added_notes.size(); ++i) {
    const std::string& note = anki.added_notes[i];
    EXPECT_EQ(note.substr(note.find(back_field) + back_field.size()), anki_cards(e)[i].back);
  }
}

// Without a reversed type each note goes to the first two-field type, and again with
// its fields swapped, so that both directions are still asked.
TEST(AnkiConnect, WithoutAReversedTypeSendsEachDirectionAsANote) {
  AnkiStandIn anki;
  anki.models = {{"Vocab", {"Word", "Reading", "Meaning"}, 1},
                 {"Basic", {"Front", "Back"}, 1},
                 {"Typing", {"Q", "A"}, 1}};
  notebook::SavedEntry e = potoka();
  e.meaning.clear();
  EXPECT_EQ(add_to_anki(e, "d", through(anki)).message,
            "Ankiに追加しました: potoka（potok）、ノート4件（d）");
  EXPECT_THAT(anki.added_notes,
              ElementsAre("Basic|Front=potok|Back=potok：単数 １格・主格／４格・対格",
                          "Basic|Front=potoky|Back=potok：複数 １格・主格／４格・対格",
                          "Basic|Front=potok：単数 １格・主格／４格・対格|Back=potok",
                          "Basic|Front=potok：複数 １格・主格／４格・対格|Back=potoky"));
}

// Notes Anki already has are left out and counted; with all of them there, nothing is
// sent.
TEST(AnkiConnect, OnlyTheNotesAnkiLacksAreAdded) {
  AnkiStandIn anki;
  anki.decks.insert("チェコ語");
  anki.added_notes.push_back("基本（裏表反転カード付き）|表面=potoky|裏面=x");
  EXPECT_EQ(add_to_anki(potoka(), "チェコ語", through(anki)).message,
            "Ankiに追加しました: potoka（potok）、ノート1件（チェコ語）。1件はすでにあります");
  EXPECT_EQ(anki.added_notes.size(), 2u);
  anki.actions.clear();
  const AnkiOutcome again = add_to_anki(potoka(), "チェコ語", through(anki));
  EXPECT_FALSE(again.added);
  EXPECT_EQ(again.message, "Ankiにすでにあります: potoka（potok）");
  EXPECT_EQ(anki.actions.back(), "canAddNotes");
}

struct FailureCase {
  const char* name;
  std::function<void(AnkiStandIn&)> arrange;
  const char* message;  // a part of the status message
  std::vector<std::string> actions;
};

class AnkiConnectFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AnkiConnectFailure, EndsInOneClearMessage) {
  AnkiStandIn anki;
  GetParam().arrange(anki);
  const AnkiOutcome outcome = add_to_anki(potoka(), "チェコ語", through(anki));
  EXPECT_FALSE(outcome.added);
  EXPECT_THAT(outcome.message, HasSubstr(GetParam().message));
  EXPECT_EQ(anki.actions, GetParam().actions);
  EXPECT_EQ(anki.added_notes.size(), GetParam().name == std::string("duplicate") ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnkiConnectFailure,
    ::testing::Values(FailureCase{"too_old",
                                  [](AnkiStandIn& a) { a.version = 5; },
                                  "AnkiConnectが古すぎます（版 5）",
                                  {"version"}},
                      FailureCase{"no_two_field_type",
                                  [](AnkiStandIn& a) {
                                    a.models = {{"Cloze", {"Text", "Extra"}, 1},
                                                {"Vocab", {"Word", "Reading", "Meaning"}, 1}};
                                  },
                                  "二つのフィールドを持つノートタイプがありません",
                                  {"version", "modelNames", "modelFieldNames"}},
                      FailureCase{
                          "duplicate",
                          [](AnkiStandIn& a) {
                            a.decks.insert("チェコ語");
                            a.added_notes.push_back("基本（裏表反転カード付き）|表面=potok|裏面=x");
                            a.added_notes.push_back(
                                "基本（裏表反転カード付き）|表面=potoky|裏面=y");
                          },
                          "Ankiにすでにあります: potoka（potok）",
                          {"version", "modelNames", "modelFieldNames", "modelTemplates",
                           "modelFieldNames", "modelTemplates", "createDeck", "canAddNotes"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnkiConnect, ErrorsOfTheAddOnAndOddAnswersAreToldAsSuch) {
  int calls = 0;
  Post refusing = [&](const std::string&) -> std::string {
    if (++calls == 1) return "{\"result\": 6, \"error\": null}";
    return "{\"result\": null, \"error\": \"unsupported action\"}";
  };
  EXPECT_EQ(add_to_anki(potoka(), "d", refusing).message,
            "Ankiが受け付けませんでした：unsupported action");
  Post not_anki = [](const std::string&) -> std::string { return "<html>hello</html>"; };
  EXPECT_THAT(add_to_anki(potoka(), "d", not_anki).message,
              HasSubstr("AnkiConnectではないようです"));
  AnkiStandIn anki;
  notebook::SavedEntry no_table;
  no_table.word = "x";
  EXPECT_EQ(add_to_anki(no_table, "d", through(anki)).message, "Ankiに送る語形がありません: x");
  EXPECT_THAT(anki.actions, ElementsAre("version"));
  Post nobody = [](const std::string&) -> std::string { throw std::runtime_error("refused"); };
  EXPECT_EQ(add_to_anki(potoka(), "d", nobody).message,
            "Ankiに接続できません。Ankiを起動し、アドオン「AnkiConnect」を入れてください。");
}

// Over real loopback HTTP: the requests' JSON carries version 6 and the answer is read;
// with nothing listening, or an add-on that does not answer in time, the limit holds.
TEST(AnkiConnect, OverLoopbackHttpWithinTheTimeLimit) {
  AnkiStandIn anki;
  const std::string url = anki.serve();
  const Post post = [&url](const std::string& body) {
    return anki::post_local_json(url, body, 2000);
  };
  EXPECT_TRUE(add_to_anki(potoka(), "チェコ語", post).added);
  EXPECT_THAT(anki.asked(), ElementsAre("version", "modelNames", "modelFieldNames",
                                        "modelTemplates", "modelFieldNames", "modelTemplates",
                                        "createDeck", "canAddNotes", "addNotes"));
  EXPECT_EQ(add_to_anki(potoka(), "チェコ語", post).message,
            "Ankiにすでにあります: potoka（potok）");

  anki.answer_delay_ms = 3000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(add_to_anki(potoka(), "チェコ語", post).message, HasSubstr("Ankiに接続できません"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
  anki.stop();

  EXPECT_THAT(add_to_anki(potoka(), "チェコ語", post).message, HasSubstr("Ankiに接続できません"));
  EXPECT_THROW(anki::post_local_json("http://example.org:8765", "{}", 2000), std::exception);
  EXPECT_THROW(anki::post_local_json("http://127.0.0.1.example.org:8765", "{}", 2000),
               std::exception);
}

TEST(Json, ReadsAnswersAndQuotesAnyText) {
  const auto v =
      parse_json(R"({"result": [true, false, null, 6, "a\"\u017e\ud83d\ude00"], "error": null})");
  ASSERT_TRUE(v);
  const JsonArray* a = v->member("result")->array();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->size(), 5u);
  EXPECT_EQ(*(*a)[4].text(), "a\"ž😀");
  EXPECT_TRUE(v->member("error")->is_null());
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "tru", "\"\\x\"", "[1] 2"})
    EXPECT_FALSE(parse_json(bad)) << bad;
  EXPECT_FALSE(parse_json(std::string(100, '[') + std::string(100, ']')));
  const std::string odd = std::string("q\"\\\t\n\x01\x7f", 7);
  const auto back = parse_json(json_quote(odd));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->text(), odd);
}

}  // namespace
}  // namespace anki
