#include "clipboard/clipboard_word.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace clipboard {
namespace {

struct WordCase {
  const char* name;
  std::string copied;
  std::string word;
};

class ClipboardWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(ClipboardWordTest, DropsBlanksAndMarksAroundTheWord) {
  EXPECT_EQ(clipboard_word(GetParam().copied), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ClipboardWordTest,
    ::testing::Values(
        WordCase{"plain_word", "kůň", "kůň"}, WordCase{"comma_and_space_after", "Voda, ", "Voda"},
        WordCase{"each_mark_after", "a,.;:!?", "a"}, WordCase{"czech_quotes", "„kůň“", "kůň"},
        WordCase{"czech_single_quotes", "‚kůň‘", "kůň"}, WordCase{"english_quotes", "“pes”", "pes"},
        WordCase{"ascii_quotes", "\"pes\" 'kočka'", "pes\" 'kočka"},
        WordCase{"guillemets_both_ways", "»les« «moře»", "les« «moře"},
        WordCase{"brackets_and_full_stop", " (pes). ", "pes"},
        WordCase{"ellipsis", "a tak dál…", "a tak dál"},
        WordCase{"japanese_quotes_and_stop", "「žena」。", "žena"},
        WordCase{"japanese_brackets", "（ženy）、", "ženy"},
        WordCase{"marks_among_unicode_blanks", "\u3000„\u00A0voda\u00A0“\u3000", "voda"},
        WordCase{"line_break_around", "\n\tvoda.\r\n", "voda"},
        // What stands inside the word stays.
        WordCase{"inner_hyphen_and_stop", "po-tok s.r.o.", "po-tok s.r.o"},
        WordCase{"inner_line_break", "jednotné číslo\nmnožné", "jednotné číslo\nmnožné"},
        WordCase{"inner_tabs_and_rows_of_a_table_copy", "pád\tžena\n1. pád\tžena.\n",
                 "pád\tžena\n1. pád\tžena"},
        // Nothing but blanks and marks: nothing to take.
        WordCase{"marks_only", " ,.„“() ", ""}, WordCase{"empty", "", ""},
        // Other marks are no punctuation around a word.
        WordCase{"hyphen_and_dash_stay", "-li –", "-li –"},
        WordCase{"digits_and_signs_stay", "#1 +", "#1 +"},
        // Bytes that are no UTF-8 are no mark: they stay for the word field to show.
        WordCase{"ill_formed_ends_stay",
                 "\xFF"
                 "a\xC5",
                 "\xFF"
                 "a\xC5"},
        WordCase{"ill_formed_after_a_mark", ",\xE2\x80", "\xE2\x80"}),
    czt_test::CaseName());

}  // namespace
}  // namespace clipboard
