#include "reader/site_reader.h"

#include <utility>

#include "reader/charset.h"
#include "reader/page_document.h"
#include "reader/page_reader.h"

namespace reader {
namespace {

// The body decoded by the charset of the Content-Type header (never by one named in
// the markup), then parsed.
PageDocument parse_body(std::string_view body, std::string_view content_type) {
  return PageDocument::parse(decode_body(body, charset_from_content_type(content_type)));
}

// The best table of the page with its base form, if one qualifies.
std::optional<FoundTable> best_table(const PageDocument& page) {
  std::optional<table::TableRows> rows = best_declension_rows(page.root().find_all("table"));
  if (!rows) return std::nullopt;
  return FoundTable{std::move(*rows), extract_base_form(page), extract_gender(page)};
}

// One GET on the kept client, then the page rules (read_word_page or
// read_entry_page). A page past the parser's bounds fails like a body past the size
// cap, with its own kind.
PageResult request_page(HttpClient& client, const std::string& url,
                        PageResult (*read)(std::string_view body, std::string_view content_type)) {
  HttpResponse response = client.get(url);
  try {
    return read(response.body, response.content_type);
  } catch (const PageLimitError& e) {
    throw FetchError(
        e.limit() == PageLimit::kTooDeep ? FetchFailure::kTooDeep : FetchFailure::kTooLarge,
        e.detail());
  }
}

}  // namespace

SiteReader::SiteReader(Site site)
    : base_url_(std::move(site.base_url)), client_(std::move(site.options)) {}

void SiteReader::warm_up(EventLoop& loop) { client_.warm_up(base_url_, loop); }

PageResult SiteReader::look_up(std::string_view word) {
  return request_page(client_, word_page_url(base_url_, word), read_word_page);
}

PageResult SiteReader::open_candidate(const HomonymCandidate& candidate) {
  if (candidate.id_value.empty()) return NothingFound{};
  PageResult result = request_page(
      client_, entry_page_url(base_url_, candidate.id_value, candidate.query), read_entry_page);
  if (auto* table = std::get_if<FoundTable>(&result)) table->entry_id = candidate.id_value;
  return result;
}

PageResult read_word_page(std::string_view body, std::string_view content_type) {
  const PageDocument page = parse_body(body, content_type);
  if (std::optional<FoundTable> table = best_table(page)) return std::move(*table);
  std::vector<HomonymCandidate> candidates = extract_homonyms(page);
  if (!candidates.empty()) return candidates;
  return NothingFound{};
}

PageResult read_entry_page(std::string_view body, std::string_view content_type) {
  const PageDocument page = parse_body(body, content_type);
  if (std::optional<FoundTable> table = best_table(page)) return std::move(*table);
  return NothingFound{};
}

}  // namespace reader
