// The reader's two page fetches: a word page and an entry page.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/http_request.h"
#include "reader/page_document.h"
#include "reader/url.h"

namespace reader {

// Where pages come from: the program uses kBaseUrl and the system trust store;
// tests point it at a loopback server with their own CA and shorter limits. The
// options configure the one HttpClient that the program keeps for its whole run.
struct Site {
  std::string base_url = std::string(kBaseUrl);
  RequestOptions options;
};

// One request on `client` for the word page under `base_url`; the decoded, parsed
// page. Throws FetchError.
PageDocument fetch_word_page(HttpClient& client, std::string_view base_url, std::string_view word);

// Tables of an entry page with their document, kept alive together.
struct EntryPage {
  std::unique_ptr<PageDocument> page;  // null when no request was made; owns `tables`
  std::vector<Element> tables;       // all table elements in document order
  std::string base_form;             // extract_base_form of the page
};

// One request on `client` for the entry page of id_value; none (empty result) for
// an empty id. Throws FetchError.
EntryPage fetch_tables_by_id(HttpClient& client, std::string_view base_url, std::string_view id_value,
                             std::string_view query);

}  // namespace reader
