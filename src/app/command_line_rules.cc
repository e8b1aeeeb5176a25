#include "app/command_line_rules.h"

namespace app {

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  std::vector<std::string> words;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return {CommandLine::Action::kHelp, std::nullopt, {}};
    } else if (options && arg == "--version") {
      return {CommandLine::Action::kVersion, std::nullopt, {}};
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return {CommandLine::Action::kUsageError, std::nullopt, "unknown option " + arg};
    } else {
      words.push_back(arg);
    }
  }
  if (!words.empty()) {
    std::string word = words[0];
    for (size_t i = 1; i < words.size(); ++i) word += " " + words[i];
    result.word = word;
  }
  return result;
}

std::string usage_text() {
  return "使い方 / usage: czech-tables [--help | --version] [--] [単語 WORD]\n"
         "  チェコ語の単語の変化表を表示します。単語を渡すと、起動してすぐに調べます。\n"
         "  Shows the declension or conjugation table of a Czech word; a WORD given is\n"
         "  looked up right after the window opens.\n"
         "  --help     この説明 / this help\n"
         "  --version  版 / the version\n"
         "  例 / example: czech-tables -- \"$(xclip -o)\"\n";
}

}  // namespace app
