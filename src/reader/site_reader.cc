#include "reader/site_reader.h"

#include "reader/charset.h"
#include "reader/page_reader.h"

namespace reader {

namespace {

// The page request shared by both fetches: one GET, the body decoded by the charset
// of the Content-Type header (never by one named in the markup), then parsed. A page
// past the parser's bounds fails like a body past the size cap, with its own kind.
PageDocument request_page(HttpClient& client, const std::string& url) {
  HttpResponse response = client.get(url);
  std::string text = decode_body(response.body, charset_from_content_type(response.content_type));
  try {
    return PageDocument::parse(text);
  } catch (const PageLimitError& e) {
    throw FetchError(e.limit() == PageLimit::kTooDeep ? FetchFailure::kTooDeep : FetchFailure::kTooLarge,
                     e.what());
  }
}

}  // namespace

PageDocument fetch_word_page(HttpClient& client, std::string_view base_url, std::string_view word) {
  return request_page(client, word_page_url(base_url, word));
}

EntryPage fetch_tables_by_id(HttpClient& client, std::string_view base_url, std::string_view id_value,
                             std::string_view query) {
  EntryPage entry;
  if (id_value.empty()) return entry;
  // On the heap, so the Element handles in `tables` stay valid when `entry` moves.
  entry.page = std::make_unique<PageDocument>(
      request_page(client, entry_page_url(base_url, id_value, query)));
  entry.tables = entry.page->root().find_all("table");
  entry.base_form = extract_base_form(*entry.page);
  return entry;
}

}  // namespace reader
