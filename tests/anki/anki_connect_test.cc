#include "anki/anki_connect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "anki/local_post.h"
#include "anki_stand_in.h"

namespace anki {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::SizeIs;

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

// One note per distinct form, its places merged, into the reversed type (two
// fields, two card templates), whatever its name; the cloze type is never asked.
TEST(AnkiConnect, AddsANotePerFormToAReversedTypeWithoutAssumingNames) {
  AnkiStandIn anki;
  const AnkiOutcome outcome = add_to_anki(potoka(), to_deck("チェコ語"), through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_TRUE(outcome.was_added());
  EXPECT_EQ(outcome.name, "potoka（potok）");
  EXPECT_EQ(outcome.deck, "チェコ語");
  EXPECT_EQ(outcome.added, 2u);
  EXPECT_EQ(outcome.already, 0u);
  EXPECT_THAT(anki.actions, ElementsAre("version", "modelNames", "modelFieldNames",
                                        "modelTemplates", "modelFieldNames", "modelTemplates",
                                        "createDeck", "canAddNotes", "addNotes"));
  EXPECT_THAT(
      anki.added_notes,
      ElementsAre("基本（裏表反転カード付き）|表面=potok|裏面=potok：単数 １格・主格／４格・対格／"
                  "&lt;b&gt;小川&lt;/b&gt; &amp; \"x\"",
                  "基本（裏表反転カード付き）|表面=potoky|裏面=potok：複数 １格・主格／４格・対格／"
                  "&lt;b&gt;小川&lt;/b&gt; &amp; \"x\""));
  EXPECT_THAT(anki.tags, Each(AnkiStandIn::Json::array({"czech-tables"})));
  EXPECT_EQ(anki.decks, std::set<std::string>{"チェコ語"});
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
  EXPECT_EQ(add_to_anki(e, to_deck("d"), through(anki)).added, 8u);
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
  const AnkiOutcome outcome = add_to_anki(e, to_deck("d"), through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  EXPECT_EQ(outcome.added, 4u);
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
  const AnkiOutcome first = add_to_anki(potoka(), to_deck("チェコ語"), through(anki));
  EXPECT_EQ(first.result, AnkiResult::kAdded);
  EXPECT_EQ(first.added, 1u);
  EXPECT_EQ(first.already, 1u);
  EXPECT_EQ(anki.added_notes.size(), 2u);
  anki.actions.clear();
  const AnkiOutcome again = add_to_anki(potoka(), to_deck("チェコ語"), through(anki));
  EXPECT_FALSE(again.was_added());
  EXPECT_EQ(again.result, AnkiResult::kAlreadyThere);
  EXPECT_EQ(again.name, "potoka（potok）");
  EXPECT_EQ(anki.actions.back(), "canAddNotes");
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
  const AnkiOutcome outcome = add_to_anki(e, to_deck("d"), through(anki));
  EXPECT_EQ(outcome.result, AnkiResult::kAdded);
  ASSERT_EQ(anki.added_notes.size(), 1u);
  EXPECT_THAT(anki.added_notes[0],
              ::testing::StartsWith("基本（裏表反転カード付き）|表面=po\ufffd|"));
  EXPECT_THAT(anki.added_notes[0], ::testing::EndsWith("a\ufffdb"));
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
  const AnkiOutcome outcome = add_to_anki(potoka(), to_deck("チェコ語"), through(anki));
  EXPECT_FALSE(outcome.was_added());
  EXPECT_EQ(outcome.result, GetParam().result);
  EXPECT_EQ(outcome.name, "potoka（potok）");
  EXPECT_EQ(anki.actions, GetParam().actions);
  EXPECT_EQ(anki.added_notes.size(), GetParam().name == std::string("duplicate") ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnkiConnectFailure,
    ::testing::Values(FailureCase{"too_old",
                                  [](AnkiStandIn& a) { a.version = 5; },
                                  AnkiResult::kVersionTooOld,
                                  {"version"}},
                      FailureCase{"no_two_field_type",
                                  [](AnkiStandIn& a) {
                                    a.models = {{"Cloze", {"Text", "Extra"}, 1},
                                                {"Vocab", {"Word", "Reading", "Meaning"}, 1}};
                                  },
                                  AnkiResult::kNoTwoFieldType,
                                  {"version", "modelNames", "modelFieldNames"}},
                      FailureCase{
                          "duplicate",
                          [](AnkiStandIn& a) {
                            a.decks.insert("チェコ語");
                            a.added_notes.push_back("基本（裏表反転カード付き）|表面=potok|裏面=x");
                            a.added_notes.push_back(
                                "基本（裏表反転カード付き）|表面=potoky|裏面=y");
                          },
                          AnkiResult::kAlreadyThere,
                          {"version", "modelNames", "modelFieldNames", "modelTemplates",
                           "modelFieldNames", "modelTemplates", "createDeck", "canAddNotes"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnkiConnect, ErrorsOfTheAddOnAndMissingAnswersAreToldAsSuch) {
  int calls = 0;
  Post refusing = [&](const std::string&, long) -> std::string {
    if (++calls == 1) return "{\"result\": 6, \"error\": null}";
    return "{\"result\": null, \"error\": \"unsupported action\"}";
  };
  const AnkiOutcome refused = add_to_anki(potoka(), to_deck("d"), refusing);
  EXPECT_EQ(refused.result, AnkiResult::kRefused);
  EXPECT_EQ(refused.peer_error, "unsupported action");
  AnkiStandIn anki;
  notebook::SavedEntry no_table;
  no_table.word = "x";
  const AnkiOutcome no_forms = add_to_anki(no_table, to_deck("d"), through(anki));
  EXPECT_EQ(no_forms.result, AnkiResult::kNoForms);
  EXPECT_EQ(no_forms.name, "x");
  EXPECT_THAT(anki.actions, ElementsAre("version"));
  Post nobody = [](const std::string&, long) -> std::string {
    throw std::runtime_error("refused");
  };
  EXPECT_EQ(add_to_anki(potoka(), to_deck("d"), nobody).result, AnkiResult::kNoAnswer);
  // A word of the entry that reads like the add-on's duplicate error is no such error.
  notebook::SavedEntry odd;
  odd.word = "duplicate";
  EXPECT_EQ(add_to_anki(odd, to_deck("d"), through(anki)).result, AnkiResult::kNoForms);
}

// Each case: the body one action is answered with (the others answered by the
// stand-in), and the outcome.
struct AnswerCase {
  const char* name;
  const char* action;
  std::string body;
  AnkiResult result;
  size_t added = 0;             // for kAdded
  int version = 0;              // for kVersionTooOld
  std::string peer_error = {};  // for kRefused
};

class AnkiConnectAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnkiConnectAnswer, IsReadOnlyWhenItHasTheRightShape) {
  AnkiStandIn anki;
  anki.raw_answers[GetParam().action] = GetParam().body;
  const AnkiOutcome outcome = add_to_anki(potoka(), to_deck("d"), through(anki));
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
        // The note types.
        AnswerCase{"names_not_a_list", "modelNames", with_result("\"基本\""),
                   AnkiResult::kNoTwoFieldType},
        AnswerCase{"names_of_other_types", "modelNames",
                   with_result("[1, null, {\"a\": 1}, [\"基本\"], \"基本（裏表反転カード付き）\"]"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"fields_not_strings", "modelFieldNames", with_result("[\"表面\", 5]"),
                   AnkiResult::kNoTwoFieldType},
        AnswerCase{"fields_the_same", "modelFieldNames", with_result("[\"表面\", \"表面\"]"),
                   AnkiResult::kNoTwoFieldType},
        AnswerCase{"templates_a_list", "modelTemplates", with_result("[1, 2]"), AnkiResult::kAdded,
                   4},
        // Which notes are new, and which were added.
        AnswerCase{"can_add_not_a_list", "canAddNotes", with_result("{\"a\": true}"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"can_add_none", "canAddNotes", with_result("[false, false]"),
                   AnkiResult::kAlreadyThere},
        AnswerCase{"can_add_odd_items", "canAddNotes", with_result("[0, \"false\"]"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"more_ids_than_notes", "addNotes", with_result("[1, 2, 3, 4, 5, 6, 7, 8]"),
                   AnkiResult::kAdded, 2},
        AnswerCase{"ids_of_other_types", "addNotes", with_result("[1.5, 7]"), AnkiResult::kAdded,
                   1},
        AnswerCase{"no_ids", "addNotes", with_result("[null, \"1\"]"), AnkiResult::kAlreadyThere}),
    [](const auto& info) { return std::string(info.param.name); });

// Thousands of note types: no more than the settings' cap are examined, and the
// conversation ends within its deadline however slowly each one is answered.
TEST(AnkiConnect, ManyNoteTypesAreExaminedOnlyUpToTheCap) {
  AnkiStandIn anki;
  anki.models.clear();
  for (int i = 0; i < 5000; ++i)
    anki.models.push_back({"型" + std::to_string(i), {"a", "b", "c"}, 1});
  anki.models.push_back({"基本（裏表反転カード付き）", {"表面", "裏面"}, 2});
  AnkiSettings settings;
  settings.max_note_types = 100;
  EXPECT_EQ(add_to_anki(potoka(), settings, through(anki)).result, AnkiResult::kNoTwoFieldType);
  EXPECT_THAT(anki.actions, SizeIs(2 + 100));
}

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
  EXPECT_EQ(add_to_anki(potoka(), settings, recording).result, AnkiResult::kAdded);
  EXPECT_THAT(limits, Each(settings.request_timeout_ms));

  AnkiStandIn slow;
  slow.answer_delay_ms = 300;
  const std::string url = slow.serve();
  settings.conversation_deadline_ms = 1000;
  const auto start = std::chrono::steady_clock::now();
  const AnkiOutcome outcome = add_to_anki(potoka(), settings, over_http(url));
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
  EXPECT_TRUE(add_to_anki(potoka(), to_deck("チェコ語"), post).was_added());
  EXPECT_THAT(anki.asked(), ElementsAre("version", "modelNames", "modelFieldNames",
                                        "modelTemplates", "modelFieldNames", "modelTemplates",
                                        "createDeck", "canAddNotes", "addNotes"));
  EXPECT_EQ(add_to_anki(potoka(), to_deck("チェコ語"), post).result, AnkiResult::kAlreadyThere);

  anki.answer_delay_ms = 3000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(add_to_anki(potoka(), to_deck("チェコ語"), post).result, AnkiResult::kNoAnswer);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
  anki.stop();

  EXPECT_EQ(add_to_anki(potoka(), to_deck("チェコ語"), post).result, AnkiResult::kNoAnswer);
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
