#include "anki/anki_connect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "anki/local_post.h"
#include "anki/note_type.h"
#include "anki_stand_in.h"

namespace anki {
namespace {

using ::testing::Each;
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

// "ženu" is a form of two entries: žena's accusative and hnát's first person.
notebook::SavedEntry zena() {
  notebook::SavedEntry e;
  e.word = "ženu";
  e.base_form = "že-na";
  e.rows = {{"pád", "jednotné číslo", "množné číslo"}, {"4. pád", "ženu", "ženy"}};
  return e;
}

notebook::SavedEntry hnat() {
  notebook::SavedEntry e;
  e.word = "ženu";
  e.base_form = "hnát";
  e.rows = {{"", "jednotné číslo", "množné číslo"}, {"1. osoba", "ženu", "ženeme"}};
  return e;
}

// One of the two entries of "jet", picked from the site's candidates by its id.
notebook::SavedEntry jet(const std::string& id, const std::string& form) {
  notebook::SavedEntry e;
  e.word = "jet";
  e.base_form = "jet";
  e.entry_id = id;
  e.rows = {{"", "jednotné číslo", ""}, {"1. osoba", form, ""}};
  return e;
}

AnkiSettings to_deck(const std::string& deck) {
  AnkiSettings settings;
  settings.deck = deck;
  return settings;
}

Post through(AnkiStandIn& anki) {
  return [&anki](const std::string& body, long) { return anki.answer(body); };
}

Post over_http(const std::string& url) {
  return [url](const std::string& body, long timeout_ms) {
    return post_local_json(url, body, timeout_ms);
  };
}

// The stand-in with the program's note type already made.
void with_the_note_type(AnkiStandIn& anki) {
  anki.models.push_back(
      {"チェコ語変化表", note_type_fields(table::card_fields()), {"語形から", "語形へ"}});
}

std::vector<std::string> keys_of(const AnkiStandIn& anki) {
  std::vector<std::string> keys;
  for (const AnkiStandIn::Note& n : anki.notes) keys.push_back(n.fields.at("キー"));
  return keys;
}

// The first send makes the note type (every field by name, two templates, a style)
// and the deck, then one note per distinct form, its places merged, its fields
// escaped for Anki's HTML; a second send finds them all there and adds nothing.
TEST(AnkiConnect, MakesItsNoteTypeOnceAndANotePerForm) {
  AnkiStandIn anki;
  const AnkiOutcome outcome = add_to_anki({potoka()}, {}, through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_EQ(outcome.name, "potoka（potok）");
  EXPECT_EQ(outcome.deck, "チェコ語");
  EXPECT_TRUE(outcome.type_made);
  EXPECT_EQ(outcome.added, 2u);
  EXPECT_EQ(outcome.already, 0u);
  EXPECT_THAT(anki.actions, ElementsAre("version", "modelNames", "createModel", "deckNames",
                                        "createDeck", "canAddNotesWithErrorDetail", "addNotes"));
  const AnkiStandIn::Model* type = anki.model("チェコ語変化表");
  ASSERT_NE(type, nullptr);
  EXPECT_THAT(type->fields,
              ElementsAre("キー", "語形", "原形", "場所", "性", "型", "意味", "発音", "音声"));
  EXPECT_THAT(type->templates, ElementsAre("語形から", "語形へ"));
  EXPECT_THAT(type->css, HasSubstr(".form"));
  EXPECT_EQ(anki.decks, (std::set<std::string>{"デフォルト", "チェコ語"}));
  ASSERT_EQ(anki.notes.size(), 2u);
  const AnkiStandIn::Note& potok = anki.notes[0];
  EXPECT_EQ(potok.model, "チェコ語変化表");
  EXPECT_EQ(potok.deck, "チェコ語");
  EXPECT_EQ(potok.tags, AnkiStandIn::Json::array({"czech-tables"}));
  EXPECT_EQ(potok.fields.at("キー"), "potok｜potok");
  EXPECT_EQ(potok.fields.at("語形"), "potok");
  EXPECT_EQ(potok.fields.at("原形"), "potok");
  EXPECT_EQ(potok.fields.at("場所"), "単数 １格・主格／４格・対格");
  EXPECT_EQ(potok.fields.at("意味"), "&lt;b&gt;小川&lt;/b&gt; &amp; \"x\"");
  EXPECT_EQ(potok.fields.at("性"), "");
  EXPECT_EQ(potok.fields.at("音声"), "");
  EXPECT_EQ(anki.notes[1].fields.at("キー"), "potoky｜potok");

  anki.actions.clear();
  const AnkiOutcome again = add_to_anki({potoka()}, {}, through(anki));
  EXPECT_EQ(again.result, AnkiResult::kAlreadyThere);
  EXPECT_FALSE(again.type_made);
  EXPECT_THAT(anki.actions, ElementsAre("version", "modelNames", "modelFieldNames", "deckNames",
                                        "canAddNotesWithErrorDetail"));
  EXPECT_EQ(anki.notes.size(), 2u);
  EXPECT_EQ(anki.models.size(), 4u) << "the type was made twice";
}

// The notes are the file's cards: a verb's whole table names its model on each of
// them, and each note's faces read as the file's two columns.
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
  EXPECT_EQ(add_to_anki({e}, to_deck("d"), through(anki)).added, 8u);
  ASSERT_EQ(anki.notes.size(), 8u);
  EXPECT_EQ(anki.notes[4].fields.at("語形"), "nese");
  EXPECT_EQ(anki.notes[4].fields.at("場所"), "3人称 単数");
  EXPECT_EQ(anki.notes[4].fields.at("型"), "型：nese（e型）");
  const std::vector<table::Card> cards = anki_cards(e);
  for (size_t i = 0; i < anki.notes.size(); ++i) {
    for (const table::CardField& f : table::card_fields())
      EXPECT_EQ(anki.notes[i].fields.at(std::string(f.name)), cards[i][f.name]) << f.name;
  }
  EXPECT_EQ(table::face_text(cards[4], table::CardFace::kRest),
            "nést：3人称 単数／型：nese（e型）");
}

// The key names the form and its entry: a form that two entries share makes two
// notes, and so does a form of each of the two entries of "jet"; the same entry
// saved from two of its words makes its notes once.
TEST(AnkiConnect, FormsOfTwoEntriesAreTwoNotes) {
  AnkiStandIn anki;
  notebook::SavedEntry zeny = zena();
  zeny.word = "ženy";  // the same entry saved from another of its words
  const AnkiOutcome outcome = add_to_anki(
      {zena(), hnat(), zeny, jet("jet_1", "jedu"), jet("jet_2", "jedu")}, {}, through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_EQ(outcome.entries, 5u);
  EXPECT_THAT(keys_of(anki), ElementsAre("ženu｜žena", "ženy｜žena", "ženu｜hnát", "ženeme｜hnát",
                                         "jedu｜jet·jet_1", "jedu｜jet·jet_2"));
  EXPECT_EQ(anki.notes[2].fields.at("語形"), "ženu");
  EXPECT_EQ(anki.notes[2].fields.at("場所"), "1人称 単数");
  EXPECT_EQ(outcome.added, 6u);
}

// Notes Anki already has are left alone and counted; a note it refuses for another
// reason is counted apart with the add-on's reason; every note refused is said so.
TEST(AnkiConnect, NewNotesAreAddedAndTheRestCountedByWhy) {
  AnkiStandIn anki;
  ASSERT_TRUE(add_to_anki({zena()}, {}, through(anki)).was_added());
  notebook::SavedEntry more = zena();
  more.rows = {{"pád", "jednotné číslo", "množné číslo"},
               {"1. pád", "žena", "ženy"},
               {"4. pád", "ženu", "ženy"},
               {"7. pád", "ženou", "ženami"}};
  anki.refusals["ženami｜žena"] = "cannot create note for unknown reason";
  const AnkiOutcome outcome = add_to_anki({more}, {}, through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_EQ(outcome.added, 2u);    // žena, ženou
  EXPECT_EQ(outcome.already, 2u);  // ženu, ženy
  EXPECT_EQ(outcome.refused, 1u);
  EXPECT_EQ(outcome.peer_error, "cannot create note for unknown reason");
  EXPECT_EQ(anki.notes.size(), 4u);

  anki.refusals = {{"ženami｜žena", "cannot create note because it is empty"}};
  notebook::SavedEntry only = zena();
  only.rows = {{"pád", "", "množné číslo"}, {"7. pád", "", "ženami"}};
  const AnkiOutcome refused = add_to_anki({only}, {}, through(anki));
  EXPECT_EQ(refused.result, AnkiResult::kRefused);
  EXPECT_EQ(refused.peer_error, "cannot create note because it is empty");
  EXPECT_EQ(anki.actions.back(), "canAddNotesWithErrorDetail") << "a refused note was sent";
}

// A type of the program's name whose fields the learner changed is left alone and
// nothing is sent; fields the learner added beside the program's are no change.
struct TypeCase {
  const char* name;
  std::function<void(std::vector<std::string>&)> change;
  AnkiResult result;
};

class ChangedNoteType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ChangedNoteType, IsLeftAloneUnlessOnlyAdded) {
  AnkiStandIn anki;
  with_the_note_type(anki);
  GetParam().change(anki.models.back().fields);
  const std::vector<std::string> before = anki.models.back().fields;
  const AnkiOutcome outcome = add_to_anki({potoka()}, {}, through(anki));
  EXPECT_EQ(outcome.result, GetParam().result);
  EXPECT_EQ(anki.models.back().fields, before) << "the type was altered";
  if (GetParam().result == AnkiResult::kTypeChanged) {
    EXPECT_EQ(outcome.note_type, "チェコ語変化表");
    EXPECT_THAT(anki.actions, ElementsAre("version", "modelNames", "modelFieldNames"));
    EXPECT_TRUE(anki.notes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, ChangedNoteType,
    ::testing::Values(
        TypeCase{"unchanged", [](std::vector<std::string>&) {}, AnkiResult::kAdded},
        TypeCase{"a_field_added", [](std::vector<std::string>& f) { f.push_back("メモ"); },
                 AnkiResult::kAdded},
        TypeCase{"a_field_renamed", [](std::vector<std::string>& f) { f[1] = "単語"; },
                 AnkiResult::kTypeChanged},
        TypeCase{"a_field_removed", [](std::vector<std::string>& f) { f.erase(f.begin() + 6); },
                 AnkiResult::kTypeChanged},
        TypeCase{"the_key_moved", [](std::vector<std::string>& f) { std::swap(f[0], f[1]); },
                 AnkiResult::kTypeChanged},
        TypeCase{"no_fields", [](std::vector<std::string>& f) { f.clear(); },
                 AnkiResult::kTypeChanged}),
    [](const auto& info) { return std::string(info.param.name); });

// A type made by an earlier version lacks the fields later versions brought: they
// are added, and the notes follow.
TEST(AnkiConnect, ATypeOfAnEarlierVersionGetsTheFieldsItLacks) {
  std::vector<table::CardField> later(table::card_fields().begin(), table::card_fields().end());
  later.push_back({"例文", "example", "cs", table::CardFace::kRest, "／", 2,
                   [](const table::CardSource&) { return std::string(); }});
  AnkiStandIn anki;
  with_the_note_type(anki);
  NoteSources sources;
  sources.fields = later;
  const AnkiOutcome outcome = add_to_anki({potoka()}, {}, through(anki), sources);
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_THAT(anki.actions,
              ElementsAre("version", "modelNames", "modelFieldNames", "modelFieldAdd", "deckNames",
                          "createDeck", "canAddNotesWithErrorDetail", "addNotes"));
  EXPECT_EQ(anki.models.back().fields.back(), "例文");
  EXPECT_EQ(anki.models.back().fields.size(), later.size());
}

// Each new note's sound is stored once per file, a form that two notes share
// included, and the note names it; a sound that cannot be made leaves its note
// without one; no way to make sounds, no sound at all.
TEST(AnkiConnect, SoundsAreStoredOnceAndNamedInTheirNotes) {
  AnkiStandIn anki;
  NoteSources sources;
  sources.cards.sound_file_of = [](std::string_view form) {
    return "czech-tables-" +
           std::string(form == "ženu"   ? "a1"
                       : form == "ženy" ? "b2"
                                        : "c3") +
           ".wav";
  };
  std::vector<std::string> made;
  sources.sound_wav = [&made](std::string_view form) -> std::optional<std::string> {
    made.emplace_back(form);
    if (form == "ženeme") return std::nullopt;
    return "RIFF" + std::string(form);
  };
  const AnkiOutcome outcome = add_to_anki({zena(), hnat()}, {}, through(anki), sources);
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_EQ(std::count(anki.actions.begin(), anki.actions.end(), "storeMediaFile"), 2);
  EXPECT_EQ(anki.media, (std::map<std::string, std::string>{{"czech-tables-a1.wav", "RIFFženu"},
                                                            {"czech-tables-b2.wav", "RIFFženy"}}));
  ASSERT_EQ(anki.notes.size(), 4u);
  EXPECT_EQ(anki.notes[0].fields.at("音声"), "[sound:czech-tables-a1.wav]");  // ženu｜žena
  EXPECT_EQ(anki.notes[2].fields.at("音声"), "[sound:czech-tables-a1.wav]");  // ženu｜hnát
  EXPECT_EQ(anki.notes[3].fields.at("音声"), "") << "a sound that could not be made";
  EXPECT_EQ(std::count(made.begin(), made.end(), "ženu"), 1);

  AnkiStandIn silent;
  sources.sound_wav = {};
  EXPECT_TRUE(add_to_anki({zena()}, {}, through(silent), sources).was_added());
  EXPECT_TRUE(silent.media.empty());
  EXPECT_EQ(silent.notes[0].fields.at("音声"), "");
}

// A slow Anki and many sounds: the sounds stop while enough of the deadline is left
// for the notes, which all go, the last of them without sound.
TEST(AnkiConnect, SoundsGiveWayToTheNotesNearTheDeadline) {
  notebook::SavedEntry many;
  many.word = "a0";
  many.rows = {{"", "", ""}};
  for (int i = 0; i < 6; ++i)
    many.rows.push_back({"", "a" + std::to_string(i), "b" + std::to_string(i)});
  many.base_form = "a0";
  AnkiStandIn anki;
  const Post slow = [&anki](const std::string& body, long) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return anki.answer(body);
  };
  AnkiSettings settings;
  settings.request_timeout_ms = 300;
  settings.conversation_deadline_ms = 2000;
  NoteSources sources;
  sources.cards.sound_file_of = [](std::string_view form) { return std::string(form) + ".wav"; };
  sources.sound_wav = [](std::string_view form) -> std::optional<std::string> {
    return "RIFF" + std::string(form);
  };
  const auto start = std::chrono::steady_clock::now();
  const AnkiOutcome outcome = add_to_anki({many}, settings, slow, sources);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_EQ(outcome.added, 12u);
  const auto stored = std::count(anki.actions.begin(), anki.actions.end(), "storeMediaFile");
  EXPECT_LT(stored, 12);
  ASSERT_EQ(anki.notes.size(), 12u);
  EXPECT_EQ(anki.notes.back().fields.at("音声"), "");
  EXPECT_EQ(static_cast<long>(anki.media.size()), stored);
}

// A damaged saved entry (bytes that are not UTF-8) still makes valid requests, its
// bad bytes sent as U+FFFD.
TEST(AnkiConnect, TextThatIsNotUtf8IsSentAsReplacementCharacters) {
  AnkiStandIn anki;
  notebook::SavedEntry e = potoka();
  e.meaning =
      "a\xff"
      "b";
  e.rows = {{"pád", "jednotné číslo"}, {"1. pád", "po\xc3"}};
  const AnkiOutcome outcome = add_to_anki({e}, to_deck("d"), through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  ASSERT_EQ(anki.notes.size(), 1u);
  EXPECT_EQ(anki.notes[0].fields.at("語形"), "po\ufffd");
  EXPECT_EQ(anki.notes[0].fields.at("意味"), "a\ufffdb");
}

struct FailureCase {
  const char* name;
  std::function<void(AnkiStandIn&)> arrange;
  AnkiResult result;
  std::vector<std::string> actions;
};

class AnkiConnectFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AnkiConnectFailure, EndsInOneOutcome) {
  AnkiStandIn anki;
  GetParam().arrange(anki);
  const size_t notes_before = anki.notes.size();
  const AnkiOutcome outcome = add_to_anki({potoka()}, to_deck("チェコ語"), through(anki));
  EXPECT_FALSE(outcome.was_added());
  EXPECT_EQ(outcome.result, GetParam().result);
  EXPECT_EQ(outcome.name, "potoka（potok）");
  EXPECT_EQ(anki.actions, GetParam().actions);
  EXPECT_EQ(anki.notes.size(), notes_before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnkiConnectFailure,
    ::testing::Values(FailureCase{"too_old",
                                  [](AnkiStandIn& a) { a.version = 5; },
                                  AnkiResult::kVersionTooOld,
                                  {"version"}},
                      FailureCase{"duplicate",
                                  [](AnkiStandIn& a) {
                                    add_to_anki({potoka()}, to_deck("チェコ語"), through(a));
                                    a.actions.clear();
                                  },
                                  AnkiResult::kAlreadyThere,
                                  {"version", "modelNames", "modelFieldNames", "deckNames",
                                   "canAddNotesWithErrorDetail"}},
                      FailureCase{"model_name_taken_meanwhile",
                                  [](AnkiStandIn& a) {
                                    a.raw_answers["createModel"] =
                                        AnkiStandIn::reply(nullptr, "Model name already exists");
                                  },
                                  AnkiResult::kRefused,
                                  {"version", "modelNames", "createModel"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnkiConnect, ErrorsOfTheAddOnAndMissingAnswersAreToldAsSuch) {
  int calls = 0;
  Post refusing = [&](const std::string&, long) -> std::string {
    if (++calls == 1) return "{\"result\": 6, \"error\": null}";
    return "{\"result\": null, \"error\": \"unsupported action\"}";
  };
  const AnkiOutcome refused = add_to_anki({potoka()}, to_deck("d"), refusing);
  EXPECT_EQ(refused.result, AnkiResult::kRefused);
  EXPECT_EQ(refused.peer_error, "unsupported action");
  AnkiStandIn anki;
  notebook::SavedEntry no_table;
  no_table.word = "x";
  const AnkiOutcome no_forms = add_to_anki({no_table}, to_deck("d"), through(anki));
  EXPECT_EQ(no_forms.result, AnkiResult::kNoForms);
  EXPECT_EQ(no_forms.name, "x");
  EXPECT_THAT(anki.actions, ElementsAre("version"));
  EXPECT_EQ(add_to_anki({}, to_deck("d"), through(anki)).result, AnkiResult::kNoForms);
  Post nobody = [](const std::string&, long) -> std::string {
    throw std::runtime_error("refused");
  };
  EXPECT_EQ(add_to_anki({potoka()}, to_deck("d"), nobody).result, AnkiResult::kNoAnswer);
  // A word of the entry that reads like the add-on's duplicate error is no such error.
  notebook::SavedEntry odd;
  odd.word = "duplicate";
  EXPECT_EQ(add_to_anki({odd}, to_deck("d"), through(anki)).result, AnkiResult::kNoForms);
}

// Each case: the body one action is answered with (the others answered by the
// stand-in, which has the note type when `type_there`), and the outcome.
struct AnswerCase {
  const char* name;
  const char* action;
  std::string body;
  AnkiResult result;
  size_t added = 0;             // for kAdded
  int version = 0;              // for kVersionTooOld
  std::string peer_error = {};  // for kRefused
  bool type_there = false;
};

class AnkiConnectAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnkiConnectAnswer, IsReadOnlyWhenItHasTheRightShape) {
  AnkiStandIn anki;
  if (GetParam().type_there) with_the_note_type(anki);
  anki.raw_answers[GetParam().action] = GetParam().body;
  const AnkiOutcome outcome = add_to_anki({potoka()}, to_deck("d"), through(anki));
  EXPECT_EQ(outcome.result, GetParam().result);
  if (GetParam().result == AnkiResult::kAdded) {
    EXPECT_EQ(outcome.added, GetParam().added);
  }
  EXPECT_EQ(outcome.version, GetParam().version);
  EXPECT_EQ(outcome.peer_error, GetParam().peer_error);
}

std::string nested(size_t depth) {
  return "{\"result\": " + std::string(depth, '[') + std::string(depth, ']') + ", \"error\": null}";
}

std::string with_result(const std::string& result) {
  return "{\"result\": " + result + ", \"error\": null}";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnkiConnectAnswer,
    ::testing::Values(
        // Not JSON, or not as JSON is written.
        AnswerCase{"html", "version", "<html>hello</html>", AnkiResult::kNotAnkiConnect},
        AnswerCase{"empty", "version", "", AnkiResult::kNotAnkiConnect},
        AnswerCase{"cut_off", "version", "{\"result\": 6", AnkiResult::kNotAnkiConnect},
        AnswerCase{"trailing_value", "version", with_result("6") + " 2",
                   AnkiResult::kNotAnkiConnect},
        AnswerCase{"plus_sign", "version", with_result("+6"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"leading_zero", "version", with_result("06"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"raw_control_character", "version",
                   "{\"result\": 6, \"error\": \"a\x01"
                   "b\"}",
                   AnkiResult::kNotAnkiConnect},
        AnswerCase{"lone_surrogate", "version", "{\"result\": 6, \"error\": \"\\ud800\\n\"}",
                   AnkiResult::kNotAnkiConnect},
        AnswerCase{"not_utf8", "version", "{\"result\": 6, \"error\": \"\xff\"}",
                   AnkiResult::kNotAnkiConnect},
        // The wrong shape.
        AnswerCase{"array", "version", "[6]", AnkiResult::kNotAnkiConnect},
        AnswerCase{"no_result", "version", "{\"error\": null}", AnkiResult::kNoResult},
        AnswerCase{"null_result", "version", with_result("null"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"string_version", "version", with_result("\"6\""), AnkiResult::kNotAnkiConnect},
        AnswerCase{"boolean_version", "version", with_result("true"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"nested_deeply", "version", nested(100), AnkiResult::kNotAnkiConnect},
        AnswerCase{"nested_past_any_stack", "version", nested(200000), AnkiResult::kNotAnkiConnect},
        // Odd numbers: a fraction or a number past int is refused before any cast.
        AnswerCase{"fraction", "version", with_result("6.5"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"whole_float", "version", with_result("6.0"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"minus_infinity", "version", with_result("-1e999"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"infinity", "version", with_result("1e999"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"minus_3e9", "version", with_result("-3e9"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"minus_3000000000", "version", with_result("-3000000000"),
                   AnkiResult::kNotAnkiConnect},
        AnswerCase{"negative", "version", with_result("-1"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"past_int", "version", with_result("2147483648"), AnkiResult::kNotAnkiConnect},
        AnswerCase{"largest_unsigned", "version", with_result("18446744073709551615"),
                   AnkiResult::kNotAnkiConnect},
        AnswerCase{"past_any_integer", "version", with_result("123456789012345678901234567890"),
                   AnkiResult::kNotAnkiConnect},
        AnswerCase{"largest_int", "version", with_result("2147483647"), AnkiResult::kAdded, 2},
        AnswerCase{"version_zero", "version", with_result("0"), AnkiResult::kVersionTooOld, 0, 0},
        AnswerCase{"version_five", "version", with_result("5"), AnkiResult::kVersionTooOld, 0, 5},
        // The error member, and members the add-on may add.
        AnswerCase{"error_with_result", "version", "{\"result\": 6, \"error\": \"boom\"}",
                   AnkiResult::kRefused, 0, 0, "boom"},
        AnswerCase{"error_escapes", "createDeck",
                   "{\"result\": null, \"error\": \"\\ud83d\\ude00 \\u017e\\n\"}",
                   AnkiResult::kRefused, 0, 0, "😀 ž\n"},
        AnswerCase{"error_not_a_string", "version", "{\"result\": 6, \"error\": 5}",
                   AnkiResult::kAdded, 2},
        AnswerCase{"extra_members", "version",
                   "{\"result\": 6, \"error\": null, \"x\": [1, {\"y\": null}], \"z\": -1.5e300}",
                   AnkiResult::kAdded, 2},
        AnswerCase{"duplicate_error", "addNotes",
                   "{\"result\": null, \"error\": \"cannot create note because it is a "
                   "duplicate\"}",
                   AnkiResult::kAlreadyThere, 0, 0, "cannot create note because it is a duplicate"},
        // The note type and the deck.
        AnswerCase{"names_not_a_list", "modelNames", with_result("\"チェコ語変化表\""),
                   AnkiResult::kAdded, 2},
        AnswerCase{"names_of_other_types", "modelNames",
                   with_result("[1, null, {\"a\": 1}, [\"チェコ語変化表\"], \"基本\"]"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"a_type_that_is_not_there", "modelNames", with_result("[\"チェコ語変化表\"]"),
                   AnkiResult::kRefused, 0, 0, "model was not found: チェコ語変化表"},
        AnswerCase{"fields_not_strings", "modelFieldNames", with_result("[\"キー\", 5]"),
                   AnkiResult::kTypeChanged, 0, 0, "", true},
        AnswerCase{"fields_not_a_list", "modelFieldNames", with_result("{\"キー\": 0}"),
                   AnkiResult::kTypeChanged, 0, 0, "", true},
        AnswerCase{"decks_not_a_list", "deckNames", with_result("\"d\""), AnkiResult::kAdded, 2},
        // Which notes are new, and which were added.
        AnswerCase{"can_add_not_a_list", "canAddNotesWithErrorDetail", with_result("{\"a\": true}"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"can_add_none", "canAddNotesWithErrorDetail",
                   with_result("[{\"canAdd\": false, \"error\": \"cannot create note because it is "
                               "a duplicate\"}, {\"canAdd\": false, \"error\": \"cannot create "
                               "note because it is a duplicate\"}]"),
                   AnkiResult::kAlreadyThere},
        AnswerCase{"can_add_none_without_a_reason", "canAddNotesWithErrorDetail",
                   with_result("[{\"canAdd\": false}, {\"canAdd\": false, \"error\": 3}]"),
                   AnkiResult::kRefused},
        AnswerCase{"can_add_odd_items", "canAddNotesWithErrorDetail",
                   with_result("[0, {\"canAdd\": \"false\"}]"), AnkiResult::kAdded, 2},
        AnswerCase{"more_ids_than_notes", "addNotes", with_result("[1, 2, 3, 4, 5, 6, 7, 8]"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"ids_of_other_types", "addNotes", with_result("[1.5, 7]"), AnkiResult::kAdded,
                   1},
        AnswerCase{"no_ids", "addNotes", with_result("[null, \"1\"]"), AnkiResult::kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// A slow peer: each request gets what is left of the deadline (at most its own
// limit), and the conversation ends when the deadline passes.
TEST(AnkiConnect, TheWholeConversationEndsAtItsDeadline) {
  std::vector<long> limits;
  AnkiStandIn quick;
  const Post recording = [&](const std::string& body, long timeout_ms) {
    limits.push_back(timeout_ms);
    return quick.answer(body);
  };
  AnkiSettings settings;
  EXPECT_EQ(add_to_anki({potoka()}, settings, recording).result, AnkiResult::kAdded);
  EXPECT_THAT(limits, Each(settings.request_timeout_ms));

  AnkiStandIn slow;
  slow.answer_delay_ms = 300;
  const std::string url = slow.serve();
  settings.conversation_deadline_ms = 1000;
  const auto start = std::chrono::steady_clock::now();
  const AnkiOutcome outcome = add_to_anki({potoka()}, settings, over_http(url));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(outcome.result, AnkiResult::kTooSlow);
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(1600));
  EXPECT_LT(slow.asked().size(), 9u);
}

// Over real loopback HTTP: the requests' JSON carries version 6 and the answer is read;
// with nothing listening, or an add-on that does not answer in time, the limit holds.
TEST(AnkiConnect, OverLoopbackHttpWithinTheTimeLimit) {
  AnkiStandIn anki;
  const std::string url = anki.serve();
  const Post post = over_http(url);
  EXPECT_TRUE(add_to_anki({potoka()}, to_deck("チェコ語"), post).was_added());
  EXPECT_THAT(anki.asked(), ElementsAre("version", "modelNames", "createModel", "deckNames",
                                        "createDeck", "canAddNotesWithErrorDetail", "addNotes"));
  EXPECT_EQ(add_to_anki({potoka()}, to_deck("チェコ語"), post).result, AnkiResult::kAlreadyThere);

  anki.answer_delay_ms = 3000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(add_to_anki({potoka()}, to_deck("チェコ語"), post).result, AnkiResult::kNoAnswer);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
  anki.stop();

  EXPECT_EQ(add_to_anki({potoka()}, to_deck("チェコ語"), post).result, AnkiResult::kNoAnswer);
}

struct UrlCase {
  const char* name;
  std::string url;
  bool loopback;
};

class LoopbackUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LoopbackUrl, OnlyPlainHttpToTheHost127001) {
  EXPECT_EQ(is_loopback_http_url(GetParam().url), GetParam().loopback) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, LoopbackUrl,
    ::testing::Values(
        UrlCase{"add_on_default", "http://127.0.0.1:8765", true},
        UrlCase{"with_a_path", "http://127.0.0.1:8765/", true},
        UrlCase{"default_port", "http://127.0.0.1/", true},
        UrlCase{"scheme_in_capitals", "HTTP://127.0.0.1:8765", true},
        UrlCase{"user_info_hiding_the_host", "http://127.0.0.1:8765@localhost:1/", false},
        UrlCase{"user_and_password", "http://user:pw@127.0.0.1:8765/", false},
        UrlCase{"prefix_of_another_host", "http://127.0.0.1.example.org:8765", false},
        UrlCase{"another_host", "http://example.org:8765", false},
        UrlCase{"localhost", "http://localhost:8765", false},
        UrlCase{"another_loopback_address", "http://127.0.0.2:8765", false},
        UrlCase{"ipv6_loopback", "http://[::1]:8765", false},
        UrlCase{"https", "https://127.0.0.1:8765", false},
        UrlCase{"ftp", "ftp://127.0.0.1:8765", false}, UrlCase{"file", "file:///etc/passwd", false},
        UrlCase{"no_scheme", "127.0.0.1:8765", false},
        UrlCase{"port_out_of_range", "http://127.0.0.1:99999", false},
        UrlCase{"nul_byte", std::string("http://127.0.0.1:8765\0@localhost:1/", 35), false},
        UrlCase{"empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalPost, RefusesWhatIsNotLoopbackBeforeSendingAndTellsWhyItFailed) {
  AnkiStandIn anki;
  const std::string url = anki.serve();
  const std::string port = url.substr(url.rfind(':') + 1);
  auto failure = [](const std::string& to, long timeout_ms) {
    try {
      post_local_json(to, "{}", timeout_ms);
    } catch (const PostError& e) {
      return e.kind();
    }
    ADD_FAILURE() << "no failure for " << to;
    return PostFailure::kOther;
  };
  EXPECT_EQ(failure("http://127.0.0.1:" + port + "@localhost:" + port + "/", 2000),
            PostFailure::kNotLoopback);
  EXPECT_EQ(failure("http://localhost:" + port + "/", 2000), PostFailure::kNotLoopback);
  EXPECT_TRUE(anki.asked().empty()) << "a refused URL was sent to";
  anki.answer_delay_ms = 1000;
  EXPECT_EQ(failure(url, 200), PostFailure::kTimeLimit);
  anki.stop();
  EXPECT_EQ(failure(url, 2000), PostFailure::kNoConnection);
}

}  // namespace
}  // namespace anki
