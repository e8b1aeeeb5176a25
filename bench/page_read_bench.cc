// Page read: the work of one lookup between the response body and the first widget
// (decode, parse, table choice, rows, base form, display texts, highlight ranges; the
// candidate links on a candidate page), on the generated fixture pages.
//
// Before timing, each page's result is checked, so a benchmark never measures a page
// that the reader misreads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "fixture_pages.h"
#include "page_pipeline.h"
#include "reader/charset.h"
#include "reader/page_document.h"
#include "reader/page_reader.h"
#include "table/table_model.h"
#include "view/grid_limits.h"

namespace {

constexpr const char* kContentType = "text/html; charset=utf-8";

struct Fixture {
  const char* name;
  std::string body;
  const char* word;
  size_t want_cells;       // display texts the page must give
  size_t want_candidates;  // candidate links it must give
};

void require(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "page_read_bench: fixture check failed: %s\n", what.c_str());
    std::exit(1);
  }
}

void check(const Fixture& f) {
  const czt_bench::PageReadResult r = czt_bench::read_page(f.body, kContentType, f.word);
  require(r.cells == f.want_cells, std::string(f.name) + ": " + std::to_string(r.cells) + " cells");
  require(r.candidates == f.want_candidates,
          std::string(f.name) + ": " + std::to_string(r.candidates) + " candidates");
  if (f.want_cells > 0) {
    require(r.highlights > 0, std::string(f.name) + ": no highlight");
    require(!r.lemma_line_text.empty(), std::string(f.name) + ": no base form");
  }
}

void page_read(benchmark::State& state, const Fixture* f) {
  for (auto _ : state) {
    czt_bench::PageReadResult r = czt_bench::read_page(f->body, kContentType, f->word);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f->body.size()));
  state.counters["page_bytes"] = static_cast<double>(f->body.size());
}

// Parts of the pipeline, for finding where the time goes.
void parse_only(benchmark::State& state, const Fixture* f) {
  for (auto _ : state) {
    std::string text =
        reader::decode_body(f->body, reader::charset_from_content_type(kContentType));
    reader::PageDocument page = reader::PageDocument::parse(text);
    benchmark::DoNotOptimize(page);
  }
}

void choose_table_only(benchmark::State& state, const Fixture* f) {
  const reader::PageDocument page = reader::PageDocument::parse(f->body);
  for (auto _ : state) {
    auto rows = reader::best_declension_rows(page.root().find_all("table"));
    benchmark::DoNotOptimize(rows);
  }
}

void display_texts_only(benchmark::State& state, const Fixture* f) {
  const reader::PageDocument page = reader::PageDocument::parse(f->body);
  const table::TableRows rows = *reader::best_declension_rows(page.root().find_all("table"));
  for (auto _ : state) {
    size_t n = 0;
    for (const table::Row& row : table::build_model(rows, f->word, view::kGridLimits))
      for (const table::Cell& cell : row) n += cell.highlights.size();
    benchmark::DoNotOptimize(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  static const Fixture verb{"word70k", czt_bench::verb_word_page(), czt_bench::kVerbWord, 30, 0};
  static const Fixture noun{"noun70k", czt_bench::noun_word_page(), czt_bench::kNounWord, 24, 0};
  static const Fixture cand{"candidates70k", czt_bench::candidate_page(), czt_bench::kCandidateWord,
                            0, 8};
  static const Fixture mb1{"synthetic1MB", czt_bench::synthetic_page(1 << 20), czt_bench::kVerbWord,
                           30, 0};
  static const Fixture mb10{"synthetic10MB", czt_bench::synthetic_page(10 << 20),
                            czt_bench::kVerbWord, 30, 0};
  for (const Fixture* f : {&verb, &noun, &cand, &mb1, &mb10}) check(*f);

  for (const Fixture* f : {&verb, &noun, &cand, &mb1, &mb10})
    benchmark::RegisterBenchmark((std::string("BM_PageRead/") + f->name).c_str(), page_read, f)
        ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_ParseOnly/word70k", parse_only, &verb)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_ChooseTable/word70k", choose_table_only, &verb)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DisplayTexts/word70k", display_texts_only, &verb)
      ->Unit(benchmark::kMicrosecond);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
