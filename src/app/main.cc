// チェコ語変化表: looks up a Czech word on the reference site and shows its
// declension or conjugation table with Japanese glosses.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <unicode/putil.h>

#include "app/command_line_rules.h"
#include "app/console.h"
#include "app/failure_text.h"
#include "app/library_search.h"
#include "app/main_window.h"
#include "files/companion_files.h"
#include "notebook/notebook_path.h"

int main(int argc, char** argv) {
  app::limit_library_search();
  // Before anything asks ICU for data: the data file the program carries, if any.
  if (const auto folder = files::icu_data_folder()) u_setDataDirectory(folder->string().c_str());
  const app::CommandLine command_line =
      app::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (command_line.action != app::CommandLine::Action::kRun) app::use_starting_console();
  switch (command_line.action) {
    case app::CommandLine::Action::kHelp:
      std::fputs(app::usage_text().c_str(), stdout);
      return 0;
    case app::CommandLine::Action::kVersion:
      std::printf("czech-tables %s\n", CZT_VERSION);
      return 0;
    case app::CommandLine::Action::kUsageError:
      std::fprintf(stderr, "czech-tables: %s\n%s", command_line.error.c_str(),
                   app::usage_text().c_str());
      return app::kExitUsageError;
    case app::CommandLine::Action::kRun:
      break;
  }

  std::unique_ptr<tk::Interp> tk;
  try {
    tk = tk::Interp::create("czech-tables");
  } catch (const tk::Error& e) {
    std::fprintf(stderr, "ウィンドウを開けません: %s\n", e.what());
    return 1;
  }

  try {
    app::check_components();
  } catch (const std::exception& e) {
    app::show_startup_error(*tk, app::startup_failure_text(e));
    return 2;
  }

  std::unique_ptr<app::MainWindow> window;
  try {
    window = std::make_unique<app::MainWindow>(*tk, reader::Site{}, files::dictionary_folder(),
                                               files::meaning_folder(),
                                               notebook::default_notebook_path());
  } catch (const reader::FetchError& e) {
    app::show_startup_error(*tk, app::startup_failure_text(e));
    return 2;
  } catch (const tk::Error& e) {
    // The window went away while it was being built (closed by the user at once).
    std::fprintf(stderr, "ウィンドウを開けません: %s\n", e.what());
    return 1;
  }
  if (command_line.word) app::look_up_at_start(*tk, *window, *command_line.word);
  tk->main_loop();
  return 0;
}
