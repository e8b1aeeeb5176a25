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
        CommandLineCase{"unknown_after_word", {"žena", "--hepl"}, Action::kUsageError, std::nullopt},
        // "--" ends the options: a word may begin with a hyphen, even "--help".
        CommandLineCase{"dash_word", {"--", "-li"}, Action::kRun, "-li"},
        CommandLineCase{"dash_help", {"--", "--help"}, Action::kRun, "--help"},
        CommandLineCase{"lone_dash", {"-"}, Action::kRun, "-"}),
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
