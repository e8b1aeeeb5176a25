// The homonym candidate links of a page (HomonymCandidate, extract_homonyms) and the
// URL query decoding they need: how the site marks its homonym list (#dalsiz,
// div.screen) and how an entry link carries its id and query word ("?id=",
// "dotaz"). Pure functions; no network.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/page_document.h"

namespace reader {

struct HomonymCandidate {
  std::string lemma_text;  // the link's text (empty separator); never empty
  std::string id_value;    // first "id" query value, trimmed; never empty
  std::string query;       // first "dotaz" query value, trimmed; may be empty
  std::string
      note;  // the site's note beside the link ("sloveso"), without its parentheses; may be empty
  bool operator==(const HomonymCandidate&) const = default;
};

// The query part of an href (after the first "?", before the first "#"; "" when
// there is none), after tabs and line breaks are removed and the href is split as
// a URL reference, relative forms included. Nothing when the href cannot be split:
// the host part of its authority (after "//", up to "/", "?" or "#", after any
// "user@") holds a square bracket, unless it is "[address]" or "[address]:port"
// with an IPv6-shaped address (hex digits, ":", ".", at least two ":", an optional
// "%zone") or an IPvFuture "v<hex>.<text>".
std::optional<std::string> href_query(std::string_view href);

// First value of `name` in a form-encoded query: pairs split at "&", each at its
// first "="; pairs without "=" or with an empty value ignored; "+" is a space and
// %XX one byte (a "%" without two hex digits stays), bytes read as UTF-8 with
// each maximal malformed subpart as one U+FFFD. Names are compared after decoding.
// Nothing when no pair carries that name.
std::optional<std::string> form_value(std::string_view query, std::string_view name);

// Most candidates offered for one page. The button row shows about 30 at most and
// real pages offer fewer than ten; a page with thousands of links would otherwise
// cost seconds to build and to clear.
inline constexpr size_t kMaxCandidates = 100;

// Candidates of the page: scopes #dalsiz, then every div.screen (else the whole
// page); a[href] containing "?id=" with a non-empty text (pieces joined with
// nothing) and id; values trimmed of Unicode white space; a link whose href cannot
// be split is dropped alone; duplicates on (lemma_text, id_value) removed, the
// first kept; the list ends after the first kMaxCandidates. Any other failure
// gives an empty list, and so does a page whose candidate links hold more than
// 32 M nodes and bytes of text together (links nested in links, thousands deep).
// A candidate's note is the text in parentheses that follows its link, before any
// other link ("jet<sup>1</sup></a> (sloveso)" -> "sloveso"), at most kMaxNoteBytes.
std::vector<HomonymCandidate> extract_homonyms(const PageDocument& page);

// Longest note kept, in bytes; a character cut in two at the end becomes U+FFFD.
inline constexpr size_t kMaxNoteBytes = 200;

// The note in the text after a link: what stands in the first parentheses when the
// text (trimmed) begins with "("; "" otherwise.
std::string note_after_link(std::string_view text_after);

}  // namespace reader
