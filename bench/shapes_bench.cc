// Hostile page shapes in the real window: each shape at 1 MB (tests/support's
// hostile_shapes.h), and pages at the reader's bounds, one fresh process per page,
// as a user would meet them. Prints the lookup's time (Return to the last cell or
// button drawn) and the process's peak resident memory.
//
//   shapes_bench [--bytes N]          every page, each in a child process
//   shapes_bench [--bytes N] <name>   one page, in this process
//
// Needs a display (run it under Xvfb). The lookup's CPU time is printed beside its
// wall time: on a shared machine it is the steadier figure.
#include <spawn.h>
#include <sys/wait.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hostile_shapes.h"
#include "process_memory.h"
#include "reader/page_document.h"
#include "test_helpers.h"
#include "window_harness.h"

extern char** environ;

namespace {

struct Page {
  std::string name;
  std::string body;
  std::string word;
};

// Just under and past the reader's bounds, at the largest body the client takes.
std::vector<Page> bound_pages() {
  const std::string table =
      "<table><tr><th>pád</th><th>jednotné číslo</th></tr><tr><td>1. pád</td><td>žena</td></tr>"
      "<tr><td>2. pád</td><td>ženy</td></tr></table>";
  using czt_test::repeat;
  return {
      {"tiny_elements_under_the_node_bound",
       repeat("<p>x", static_cast<int>(reader::kMaxDocumentItems / 2 - 100)) + table, "žena"},
      {"tiny_elements_8MB_past_the_node_bound", repeat("<p>x", 2'000'000) + table, "žena"},
      {"attributes_under_the_node_bound", repeat("<i a b c d e f g h>x</i>\n", 90'000) + table,
       "žena"},
      {"text_7MB_in_one_cell",
       "<table><tr><th>pád</th><th>jednotné číslo</th></tr><tr><td>1. pád</td><td>" +
           repeat("slovo žena ", 600'000) +
           "</td></tr><tr><td>2. pád</td><td>ženy</td></tr></table>",
       "žena"},
  };
}

// CPU time of this process (the server runs in another): on a busy machine the
// steadier of the two figures.
double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

int run_one(const Page& page) {
  const std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" +
                           page.body + "</body></html>";
  czt_bench::ServerProcess server(
      std::map<std::string, std::string>{{czt_bench::word_query(page.word), html}});
  czt_bench::WindowHarness h(server.base_url());
  h.dismiss_dialogs();
  h.settle();
  const long before_kb = czt_test::resident_kb();
  const double cpu_start = cpu_ms();
  const auto start = std::chrono::steady_clock::now();
  h.look_up(page.word);
  h.settle();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpu_ms() - cpu_start;
  std::printf(
      "%-40s %6.2f MB %8.1f ms (CPU %7.1f ms)  peak %6.1f MB (window before the lookup %5.1f MB)  "
      "cells %zu  buttons %zu  dialogs %d\n",
      page.name.c_str(), html.size() / 1048576.0, ms, cpu, czt_test::peak_resident_kb() / 1024.0,
      before_kb / 1024.0, h.window().grid().cells().size(),
      h.tk().call_list({"winfo", "children", std::string(app::Widgets::kHomonymFrame)}).empty()
          ? size_t{0}
          : h.tk()
                .call_list({"winfo", "children", std::string(app::Widgets::kHomonymFrame) + ".row"})
                .size(),
      h.dialogs_dismissed());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  size_t bytes = 1 << 20;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bytes") == 0 && i + 1 < argc) {
      bytes = std::strtoul(argv[++i], nullptr, 10);
    } else {
      only = argv[i];
    }
  }
  std::vector<Page> pages;
  for (const czt_test::HostileShape& s : czt_test::hostile_shapes())
    pages.push_back({s.name, s.body(bytes), s.word(bytes)});
  for (Page& p : bound_pages()) pages.push_back(std::move(p));

  if (!only.empty()) {
    for (const Page& p : pages)
      if (p.name == only) return run_one(p);
    std::fprintf(stderr, "shapes_bench: no page named %s\n", only.c_str());
    return 2;
  }
  // Each page in a fresh process, so that one page's peak is not another's.
  int failures = 0;
  for (const Page& p : pages) {
    std::string size = std::to_string(bytes);
    char* child_argv[] = {argv[0], const_cast<char*>("--bytes"), size.data(),
                          const_cast<char*>(p.name.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, child_argv, environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
