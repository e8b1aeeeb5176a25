#include "reader/site_reader.h"

#include "reader/charset.h"
#include "reader/page_reader.h"

namespace reader {

namespace {

// The page request shared by both fetches: one GET, the body decoded by the charset
// of the Content-Type header (never by one named in the markup), then parsed.
PageDocument request_page(const Site& site, const std::string& url) {
  HttpResponse response = http_get(url, site.options);
  std::string text = decode_body(response.body, charset_from_content_type(response.content_type));
  return PageDocument::parse(text);
}

}  // namespace

PageDocument fetch_word_page(const Site& site, std::string_view word) {
  return request_page(site, word_page_url(site.base_url, word));
}

EntryPage fetch_tables_by_id(const Site& site, std::string_view id_value, std::string_view query) {
  EntryPage entry;
  if (id_value.empty()) return entry;
  // On the heap, so the Element handles in `tables` stay valid when `entry` moves.
  entry.page = std::make_unique<PageDocument>(
      request_page(site, entry_page_url(site.base_url, id_value, query)));
  entry.tables = entry.page->root().find_all("table");
  entry.base_form = extract_base_form(*entry.page);
  return entry;
}

}  // namespace reader
