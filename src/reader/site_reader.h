// The site seam: everything the program asks of the reference site, and the only
// place that knows the site's URLs and markup.
//
// Two entry points, each one request on the kept HTTP client:
//   look_up(word)               the word's page (fetch_soup): its best declension
//                               or conjugation table with the base form, else its
//                               homonym candidates, else nothing;
//   open_candidate(candidate)   a candidate's entry page (fetch_tables_by_id): its
//                               best table with the base form, else nothing.
// The results are plain data; the caller decides what to show. A failed request
// throws FetchError with a kind and a detail. Pointing the program at another site
// means another implementation of this seam, inside reader/.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "reader/candidate_links.h"
#include "reader/http_request.h"
#include "reader/url.h"
#include "table/table_rows.h"

namespace reader {

// Where pages come from: the program uses kBaseUrl and the system trust store;
// tests point it at a loopback server with their own CA and shorter limits.
struct Site {
  std::string base_url = std::string(kBaseUrl);
  RequestOptions options;
};

// A declension or conjugation table and the base form with hyphenation of the page
// it came from ("" when the page names none), beside it the noun's gender as the
// page writes it ("m. neživ."; "" when it names none), and the site's id of the
// entry when the page was asked for by it (a candidate's "jet_1"; "" for a word's
// page): two entries of one base form differ by it.
struct FoundTable {
  table::TableRows rows;
  std::string base_form;
  std::string gender;
  std::string entry_id;
};

// A page with neither a table nor candidates (or an entry that was not requested).
struct NothingFound {};

// What a page gave: a table, its homonym candidates (never empty), or nothing.
using PageResult = std::variant<NothingFound, FoundTable, std::vector<HomonymCandidate>>;

class SiteReader {
 public:
  // Sets up the one HTTP client for the reader's life; throws FetchError
  // (kClientSetup) when libcurl refuses.
  explicit SiteReader(Site site = {});

  // The word's page: a table, else candidates, else nothing. Throws FetchError.
  PageResult look_up(std::string_view word);

  // The candidate's entry page: a table, carrying the candidate's id, or nothing (no
  // request for an empty id). Throws FetchError.
  PageResult open_candidate(const HomonymCandidate& candidate);

  // A lookup is expected soon: opens a connection to the site in the background,
  // driven by `loop`, unless one is kept or was opened moments ago (see
  // HttpClient::warm_up). Asks for no page; never blocks; fails silently.
  void warm_up(EventLoop& loop);
  bool warming_up() const { return client_.warming_up(); }

 private:
  std::string base_url_;
  HttpClient client_;
};

// The page rules of the two entry points on a body already fetched (the entry points
// use them, and so do the benchmarks and fuzz targets): decoded by the
// Content-Type's charset, parsed, read.
// Throws PageLimitError for a page past the parser's bounds.
PageResult read_word_page(std::string_view body, std::string_view content_type);
PageResult read_entry_page(std::string_view body, std::string_view content_type);

}  // namespace reader
