// The command line: options, the word looked up at start, and usage errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line_rules.h"
#include "test_helpers.h"

namespace app {
namespace {

using Action = CommandLine::Action;

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> word;
};

class ParseCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ParseCommandLine, GivesTheActionAndTheWord) {
  const CommandLine got = parse_command_line(GetParam().args);
  EXPECT_EQ(got.action, GetParam().action);
  EXPECT_EQ(got.word, GetParam().word);
  EXPECT_EQ(got.error.empty(), GetParam().action != Action::kUsageError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    ::testing::Values(
        CommandLineCase{"nothing", {}, Action::kRun, std::nullopt},
        CommandLineCase{"word", {"žena"}, Action::kRun, "žena"},
        // What "$(xclip -o)" gives for an empty selection: looked up, so the user
        // sees the empty-word warning as when Return is pressed on an empty field.
        CommandLineCase{"empty_word", {""}, Action::kRun, ""},
        CommandLineCase{"words_joined", {"dobrý", "den"}, Action::kRun, "dobrý den"},
        CommandLineCase{"help", {"--help"}, Action::kHelp, std::nullopt},
        CommandLineCase{"short_help", {"-h"}, Action::kHelp, std::nullopt},
        CommandLineCase{"version", {"--version"}, Action::kVersion, std::nullopt},
        CommandLineCase{"help_after_word", {"žena", "--help"}, Action::kHelp, std::nullopt},
        CommandLineCase{"unknown_long", {"--verbose"}, Action::kUsageError, std::nullopt},
        CommandLineCase{"unknown_short", {"-x", "žena"}, Action::kUsageError, std::nullopt},
        CommandLineCase{
            "unknown_after_word", {"žena", "--hepl"}, Action::kUsageError, std::nullopt},
        // "--" ends the options: a word may begin with a hyphen, even "--help".
        CommandLineCase{"dash_word", {"--", "-li"}, Action::kRun, "-li"},
        CommandLineCase{"dash_help", {"--", "--help"}, Action::kRun, "--help"},
        CommandLineCase{"lone_dash", {"-"}, Action::kRun, "-"}),
    czt_test::CaseName());

// The shell example that looks up the selected text: a selection that begins with a
// hyphen must not be taken for an option, so "--" comes before it wherever the
// example is shown (manual pages in roff, where "\-" is a hyphen and "\fB" a font).
struct ExampleCase {
  const char* name;
  std::string text;
};

std::string without_roff_escapes(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
      out += '-';
      ++i;
    } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f') {
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class SelectionExample : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(SelectionExample, EndsTheOptionsBeforeTheSelection) {
  const std::string text = without_roff_escapes(GetParam().text);
  const std::string selection = "\"$(xclip -o)\"";
  size_t found = 0;
  for (size_t at = text.find(selection); at != std::string::npos;
       at = text.find(selection, at + 1)) {
    ++found;
    EXPECT_EQ(text.substr(at < 16 ? 0 : at - 16, 16), "czech-tables -- ") << "at byte " << at;
  }
  EXPECT_GE(found, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Docs, SelectionExample,
    ::testing::Values(ExampleCase{"readme", czt_test::read_file(CZT_SOURCE_DIR "/README.md")},
                      ExampleCase{"manual_page",
                                  czt_test::read_file(CZT_SOURCE_DIR "/data/czech-tables.1")},
                      ExampleCase{"japanese_manual_page",
                                  czt_test::read_file(CZT_SOURCE_DIR "/data/czech-tables.ja.1")},
                      ExampleCase{"usage", usage_text()}),
    czt_test::CaseName());

TEST(UsageText, NamesTheOptionsInBothLanguages) {
  const std::string usage = usage_text();
  EXPECT_THAT(usage, ::testing::HasSubstr("--help"));
  EXPECT_THAT(usage, ::testing::HasSubstr("--version"));
  EXPECT_THAT(usage, ::testing::HasSubstr("使い方"));
  EXPECT_THAT(usage, ::testing::HasSubstr("usage"));
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace app
