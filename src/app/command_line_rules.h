// The command line: `czech-tables [--help | --version] [--] [WORD...]`.
//
// Options are read before the window opens: --help and --version print and end the
// program, an unknown option is a usage error (exit status 2, no window). The words
// after the options, joined by one space, are looked up once at start as if typed
// and Return pressed; "--" ends the options, so a word may begin with "-".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<std::string> word;  // kRun: the word to look up at start, if any
  std::string error;                // kUsageError: what was wrong, in English
};

// `args` without the program name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The short usage text, Japanese and English, ending with a line break.
std::string usage_text();

// Exit statuses of a command line that ends the program before the window opens.
inline constexpr int kExitUsageError = 2;

}  // namespace app
