#include "table/table_export.h"

#include <gtest/gtest.h>

#include <string>

namespace table {
namespace {

const TableRows kNoun = {
    {"pád", "jednotné číslo", "množné číslo"},
    {"1. pád", "potok", "potoky"},
    {"2. pád", "potoka", ""},
};

TEST(TableAsTsv, EveryShownRowAsShown) {
  EXPECT_EQ(table_as_tsv(build_model(kNoun, "potok", kCardLimits)),
            "pád\tjednotné číslo(単数)\tmnožné číslo(複数)\n"
            "1. pád(１格・主格)\tpotok\tpotoky\n"
            "2. pád(２格・生格)\tpotoka\t\n");
  // Short rows padded, long ones cut, as the grid shows them; rows past the grid's
  // last are left out.
  TableRows rows(kCardLimits.max_rows + 3, {"a"});
  rows[0] = {"a", "b", "c", "d"};
  const std::string tsv = table_as_tsv(build_model(rows, "", kCardLimits));
  EXPECT_EQ(line_count(tsv), static_cast<size_t>(kCardLimits.max_rows));
  EXPECT_EQ(tsv.substr(0, 8), "a\tb\tc\na\t");
  EXPECT_EQ(table_as_tsv({}), "");
}

TEST(TableAsTsv, TabsAndLineBreaksInACellBecomeSpaces) {
  const TableRows rows = {{"a\tb", "c\nd", "e\r\nf"}};
  EXPECT_EQ(table_as_tsv(build_model(rows, "", kCardLimits)), "a b\tc d\te  f\n");
}

// Characters that other programs take for a line's end: none may split a row.
TEST(TableAsTsv, EveryLineSeparatorInACellBecomesASpace) {
  const TableRows rows = {{"a\u0085b", "c\u2028d", "e\u2029f"}, {"g\vh", "i\fj", "k\u2028\u2029l"}};
  const Model model = build_model(rows, "", kCardLimits);
  EXPECT_EQ(table_as_tsv(model), "a b\tc d\te f\ng h\ti j\tk  l\n");
  // A letter that merely shares a byte with a separator stays ("ą" is C4 85, "⁨" E2 81 A8).
  EXPECT_EQ(table_as_tsv(build_model({{"\u0105", "\u2068x", "\u0128"}}, "", kCardLimits)),
            "\u0105\t\u2068x\t\u0128\n");
}

TEST(FlashcardLines, EveryLineSeparatorInACellBecomesASpace) {
  const TableRows rows = {{"", "jednotné číslo", ""}, {"budoucí\u2029čas", "a\u0085b\vc", ""}};
  EXPECT_EQ(flashcard_lines(build_model(rows, "", kCardLimits),
                            {.base_form = "x\u2028y\fz", .meaning = "m\u2029n"}),
            "a b c\tx y z：budoucí čas／m n\n"
            "x y z：budoucí čas／m n\ta b c\n");
}

// A cell that a spreadsheet would take for a formula.
struct FormulaCase {
  const char* name;
  const char* cell;
  const char* copied;  // the cell as the tab-separated copy holds it
};

class FormulaCells : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaCells, StartWithAnApostropheInTheTableCopy) {
  const FormulaCase& c = GetParam();
  EXPECT_EQ(table_as_tsv(build_model({{c.cell, "x", c.cell}}, "", kCardLimits)),
            std::string(c.copied) + "\tx\t" + c.copied + "\n");
}

TEST_P(FormulaCells, StartWithAnApostropheInTheFlashcardLines) {
  const FormulaCase& c = GetParam();
  // The form begins one line and the base form, or the place when there is none,
  // the other.
  EXPECT_EQ(flashcard_lines(build_model({{"", "", ""}, {"", c.cell, ""}}, "nést", kCardLimits),
                            {.base_form = "nést"}),
            std::string(c.copied) + "\tnést\nnést\t" + c.copied + "\n");
  EXPECT_EQ(flashcard_lines(build_model({{"", c.cell, ""}, {"", "nes", ""}}, "", kCardLimits), {}),
            std::string("nes\t") + c.copied + "\n" + c.copied + "\tnes\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FormulaCells,
    ::testing::Values(FormulaCase{"equals", "=HYPERLINK(\"http://x.example/\",\"a\")",
                                  "'=HYPERLINK(\"http://x.example/\",\"a\")"},
                      FormulaCase{"plus", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
                      FormulaCase{"minus", "-2+3", "'-2+3"},
                      FormulaCase{"at", "@SUM(A1)", "'@SUM(A1)"},
                      FormulaCase{"after_white_space", " \u3000=1+1", "'=1+1"},
                      FormulaCase{"sign_inside", "a=b-c", "a=b-c"},
                      FormulaCase{"apostrophe_already", "'=1", "'=1"},
                      FormulaCase{"full_width_sign", "\uFF1D1", "\uFF1D1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlashcardLines, ABaseFormThatCouldStartAFormulaStartsWithAnApostrophe) {
  const Model model =
      build_model({{"", "jednotné číslo", ""}, {"1. pád", "nes", ""}}, "", kCardLimits);
  EXPECT_EQ(flashcard_lines(model, {.base_form = "=1+1"}),
            "nes\t'=1+1：単数 １格・主格\n'=1+1：単数 １格・主格\tnes\n");
  EXPECT_EQ(flashcard_lines(model, {.base_form = "@x"}),
            "nes\t'@x：単数 １格・主格\n'@x：単数 １格・主格\tnes\n");
  // Hyphenation marks go first.
  EXPECT_EQ(flashcard_lines(model, {.base_form = "-ne-st"}),
            "nes\tnest：単数 １格・主格\nnest：単数 １格・主格\tnes\n");
}

struct CardsCase {
  const char* name;
  TableRows rows;
  CardWords words;
  std::vector<std::pair<std::string, std::string>> cards;  // front, back
};

class Flashcards : public ::testing::TestWithParam<CardsCase> {};

TEST_P(Flashcards, OneCardPerDistinctFormWithItsPlacesMerged) {
  const CardsCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> cards;
  for (const Flashcard& card : flashcards(build_model(c.rows, "", kCardLimits), c.words))
    cards.emplace_back(card.front, card.back);
  EXPECT_EQ(cards, c.cards);
}

const TableRows kPotok = {
    {"pád", "jednotné číslo", "množné číslo"},
    {"1. pád", "potok", "potoky"},
    {"2. pád", "potoka", "potoků"},
    {"3. pád", "potoku", "potokům"},
    {"4. pád", "potok", "potoky"},
    {"5. pád", "potoku", "potoky"},
    {"6. pád", "potoku, potoce", "potocích"},
    {"7. pád", "potokem", "potoky"},
};

const TableRows kNest = {
    {"", "jednotné číslo", "množné číslo"},
    {"3. osoba", "nese", "nesou"},
    {"rozkazovací způsob", "nes", "nesme, neste"},
    {"příčestí činné", "nesl, nesla, neslo", "nesli, nesly, nesla"},
    {"přechodník přítomný, m.", "nesa", ""},
    {"verbální substantivum", "nesení", ""},
    {"přechodník minulý, m.", "nesl", ""},
};

INSTANTIATE_TEST_SUITE_P(
    Tables, Flashcards,
    ::testing::Values(
        CardsCase{"noun_each_form_once",
                  kPotok,
                  {.base_form = "po-tok", .gender = "男性名詞・不活動体", .meaning = "小川"},
                  {{"potok", "potok：単数 １格・主格／４格・対格／男性名詞・不活動体／小川"},
                   {"potoky",
                    "potok：複数 "
                    "１格・主格／４格・対格／５格・呼格／７格・造格／男性名詞・不活動体／小川"},
                   {"potoka", "potok：単数 ２格・生格／男性名詞・不活動体／小川"},
                   {"potoků", "potok：複数 ２格・生格／男性名詞・不活動体／小川"},
                   {"potoku", "potok：単数 ３格・与格／５格・呼格／男性名詞・不活動体／小川"},
                   {"potokům", "potok：複数 ３格・与格／男性名詞・不活動体／小川"},
                   {"potoku, potoce", "potok：単数 ６格・前置格／男性名詞・不活動体／小川"},
                   {"potocích", "potok：複数 ６格・前置格／男性名詞・不活動体／小川"},
                   {"potokem", "potok：単数 ７格・造格／男性名詞・不活動体／小川"}}},
        CardsCase{
            "the_model_after_the_gender",
            {{"pád", "jednotné číslo", "množné číslo"}, {"2. pád", "potoka", "potoků"}},
            {.base_form = "po-tok",
             .gender = "男性名詞・不活動体",
             .model = "型：hrad（硬変化）",
             .meaning = "小川"},
            {{"potoka", "potok：単数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）／小川"},
             {"potoků", "potok：複数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）／小川"}}},
        CardsCase{"a_model_without_a_gender",
                  {{"", "jednotné číslo", "množné číslo"}, {"3. osoba", "nese", "nesou"}},
                  {.base_form = "nést", .model = "型：nese（e型）"},
                  {{"nese", "nést：3人称 単数／型：nese（e型）"},
                   {"nesou", "nést：3人称 複数／型：nese（e型）"}}},
        CardsCase{"one_form_in_both_numbers",
                  {{"pád", "jednotné číslo", "množné číslo"},
                   {"1. pád", "žena", "ženy"},
                   {"2. pád", "ženy", "žen"}},
                  {.base_form = "že-na"},
                  {{"žena", "žena：単数 １格・主格"},
                   {"ženy", "žena：単数 ２格・生格、複数 １格・主格"},
                   {"žen", "žena：複数 ２格・生格"}}},
        CardsCase{"verb_rows_without_a_number_name_none",
                  kNest,
                  {.base_form = "nést"},
                  {{"nese", "nést：3人称 単数"},
                   {"nesou", "nést：3人称 複数"},
                   {"nes", "nést：命令形 単数"},
                   {"nesme, neste", "nést：命令形 複数"},
                   {"nesl, nesla, neslo", "nést：能動分詞・過去形 単数"},
                   {"nesli, nesly, nesla", "nést：能動分詞・過去形 複数"},
                   {"nesa", "nést：副動詞現在男性形"},
                   {"nesení", "nést：動名詞"},
                   {"nesl", "nést：副動詞過去男性形"}}},
        CardsCase{"person_in_both_numbers",
                  {{"", "jednotné číslo", "množné číslo"}, {"3. osoba", "patří", "patří"}},
                  {.base_form = "pa-třit"},
                  {{"patří", "patřit：3人称 単数／複数"}}},
        CardsCase{"no_base_form",
                  {{"", "jednotné číslo", ""}, {"rozkazovací způsob", "nes", ""}},
                  {},
                  {{"nes", "命令形"}}},
        CardsCase{"no_headers",
                  {{"", "", ""}, {"", "nes", ""}},
                  {.base_form = "nést"},
                  {{"nes", "nést"}}},
        CardsCase{"nothing_to_say_of_a_form", {{"", "", ""}, {"", "nes", ""}}, {}, {}},
        // The pronunciation on the form's face, after the form (on the back it would
        // give the reversed card's answer away); a form said in no way has none.
        CardsCase{"pronunciation_of_each_form",
                  {{"pád", "jednotné číslo", "množné číslo"},
                   {"1. pád", "potok", "potoky"},
                   {"2. pád", "potoka", "—"}},
                  {.base_form = "po-tok",
                   .gender = "男性名詞・不活動体",
                   .pronunciation_of =
                       [](std::string_view form) {
                         return form == "—" ? std::string() : "[" + std::string(form) + "]";
                       }},
                  {{"potok [potok]", "potok：単数 １格・主格／男性名詞・不活動体"},
                   {"potoky [potoky]", "potok：複数 １格・主格／男性名詞・不活動体"},
                   {"potoka [potoka]", "potok：単数 ２格・生格／男性名詞・不活動体"},
                   {"—", "potok：複数 ２格・生格／男性名詞・不活動体"}}},
        // How a form is said is no answer to ask for: a form with nothing else said of
        // it makes no card.
        CardsCase{"pronunciation_alone",
                  {{"", "", ""}, {"", "nes", ""}},
                  {.pronunciation_of = [](std::string_view) { return std::string("[ˈnɛs]"); }},
                  {}},
        CardsCase{"headers_only",
                  {{"pád", "jednotné číslo", "množné číslo"}},
                  {.base_form = "po-tok"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each card twice, one line per direction, each line two fields.
TEST(FlashcardLines, EachCardInBothDirections) {
  EXPECT_EQ(
      flashcard_lines(build_model(kNoun, "", kCardLimits),
                      {.base_form = "po-tok", .meaning = "小川・流れ（brook,\tcreek\nstream）"}),
      "potok\tpotok：単数 １格・主格／小川・流れ（brook, creek stream）\n"
      "potok：単数 １格・主格／小川・流れ（brook, creek stream）\tpotok\n"
      "potoky\tpotok：複数 １格・主格／小川・流れ（brook, creek stream）\n"
      "potok：複数 １格・主格／小川・流れ（brook, creek stream）\tpotoky\n"
      "potoka\tpotok：単数 ２格・生格／小川・流れ（brook, creek stream）\n"
      "potok：単数 ２格・生格／小川・流れ（brook, creek stream）\tpotoka\n");
  EXPECT_EQ(flashcard_lines({}, {.base_form = "po-tok"}), "");
}

}  // namespace
}  // namespace table
