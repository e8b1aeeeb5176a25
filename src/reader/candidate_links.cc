#include "reader/candidate_links.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "text/ascii.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace reader {
namespace {

// Work allowed for the texts of a page's candidate links: the nodes inside each link
// plus the bytes of its text. A page of ordinary links uses a tiny part of it.
constexpr size_t kMaxLinkWork = size_t{32} << 20;

using text::is_ascii_digit;
using text::is_ascii_letter;
using text::is_hex_digit;

bool is_scheme_char(char c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.';
}
int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Inside "[...]": an IPv6 address (hex digits, ":" and "." for an embedded IPv4
// tail, at least two ":"), optionally with a "%zone" suffix, or an IPvFuture form
// "v<hex>.<anything>". This is a shape check, not a full address parser: it only
// turns away hosts that cannot be an address at all.
bool is_plausible_bracketed_address(std::string_view inner) {
  if (!inner.empty() && (inner[0] == 'v' || inner[0] == 'V')) {
    size_t i = 1;
    while (i < inner.size() && is_hex_digit(inner[i])) ++i;
    return i > 1 && i + 1 < inner.size() && inner[i] == '.';
  }
  if (size_t zone = inner.find('%'); zone != std::string_view::npos) {
    if (zone + 1 == inner.size()) return false;  // "%" without a zone name
    inner = inner.substr(0, zone);
  }
  int colons = 0;
  for (char c : inner) {
    if (c == ':') {
      ++colons;
    } else if (!is_hex_digit(c) && c != '.') {
      return false;
    }
  }
  return colons >= 2;
}

// The host part of an authority (after any "user@") must either hold no square
// bracket at all, or be "[address]" optionally followed by ":port".
bool is_acceptable_host(std::string_view authority) {
  std::string_view host_port = authority;
  if (size_t at = host_port.rfind('@'); at != std::string_view::npos) {
    host_port = host_port.substr(at + 1);
  }
  const size_t open = host_port.find('[');
  const size_t close = host_port.find(']');
  if (open == std::string_view::npos && close == std::string_view::npos) return true;
  if (open == std::string_view::npos || close == std::string_view::npos) return false;  // unpaired
  if (open != 0) return false;                                                          // "a[::1]"
  if (host_port.find_first_of("[]", open + 1) != close) return false;  // more brackets
  if (host_port.find_first_of("[]", close + 1) != std::string_view::npos) return false;
  std::string_view after = host_port.substr(close + 1);
  if (!after.empty() && after[0] != ':') return false;  // "[::1]x"
  return is_plausible_bracketed_address(host_port.substr(1, close - 1));
}

// Form decoding of one name or value: "+" is a space, "%XX" one byte, a "%" that
// is not followed by two hex digits stays as it is; then UTF-8 repair.
std::string form_decode(std::string_view raw) {
  std::string bytes;
  bytes.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < raw.size() && is_hex_digit(raw[i + 1]) &&
               is_hex_digit(raw[i + 2])) {
      bytes += static_cast<char>(hex_value(raw[i + 1]) * 16 + hex_value(raw[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return text::repaired_utf8(bytes);
}

}  // namespace

std::optional<std::string> href_query(std::string_view href) {
  std::string url;
  url.reserve(href.size());
  for (char c : href) {
    if (c != '\t' && c != '\r' && c != '\n') url += c;
  }
  // Leading C0 controls and spaces are not part of a URL reference.
  size_t pos = 0;
  while (pos < url.size() && static_cast<unsigned char>(url[pos]) <= 0x20) ++pos;
  std::string_view rest(url);
  rest.remove_prefix(pos);

  // Scheme: a letter, then letters, digits, "+", "-" or ".", up to the first ":".
  if (size_t colon = rest.find(':');
      colon != std::string_view::npos && colon > 0 && is_ascii_letter(rest[0])) {
    bool all_scheme_chars = true;
    for (size_t i = 1; i < colon; ++i)
      all_scheme_chars = all_scheme_chars && is_scheme_char(rest[i]);
    if (all_scheme_chars) rest.remove_prefix(colon + 1);
  }

  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
    if (!is_acceptable_host(rest.substr(0, authority_end))) return std::nullopt;
    rest.remove_prefix(authority_end);
  }

  rest = rest.substr(0, rest.find('#'));  // a "?" in the fragment does not count
  const size_t question = rest.find('?');
  if (question == std::string_view::npos) return std::string();
  return std::string(rest.substr(question + 1));
}

std::optional<std::string> form_value(std::string_view query, std::string_view name) {
  while (true) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const size_t eq = pair.find('=');
    // Pairs without "=" and pairs with an empty value take no part.
    if (eq != std::string_view::npos && eq + 1 < pair.size() &&
        form_decode(pair.substr(0, eq)) == name) {
      return form_decode(pair.substr(eq + 1));
    }
    if (amp == std::string_view::npos) return std::nullopt;
    query.remove_prefix(amp + 1);
  }
}

std::string note_after_link(std::string_view text_after) {
  text_after = text::trim_white_space(text_after);
  if (!text_after.starts_with("(")) return {};
  const size_t close = text_after.find(')');
  if (close == std::string_view::npos) return {};
  std::string note(text::trim_white_space(text_after.substr(1, close - 1)));
  if (note.size() > kMaxNoteBytes) note = text::repaired_utf8(note.substr(0, kMaxNoteBytes));
  return note;
}

namespace {

// The text after each link of the scope, inside the link's parent and up to the
// next link, by the link's place; at most a little more than a note's length each.
// One pass over the scope.
std::unordered_map<uint32_t, std::string> texts_after_links(const Element& scope) {
  std::unordered_map<uint32_t, std::string> texts;
  std::optional<Element> link;
  std::optional<Element> parent;
  scope.for_each_inside(
      [&](const Element& e) {
        if (e.name() != "a") return;
        link = e;
        parent = e.parent();
      },
      [&](uint32_t place, std::string_view text) {
        if (!link || link->contains(place) || !parent || !parent->contains(place)) return;
        std::string& after = texts[link->index()];
        if (after.size() <= kMaxNoteBytes + 2)
          after.append(text.substr(0, kMaxNoteBytes + 3 - after.size()));
      });
  return texts;
}

}  // namespace

std::vector<HomonymCandidate> extract_homonyms(const PageDocument& page) {
  try {
    const Element root = page.root();
    std::vector<Element> scopes;
    if (auto dalsiz = root.find_by_id("dalsiz")) scopes.push_back(*dalsiz);
    for (const Element& screen : root.find_all_with_class("div", "screen"))
      scopes.push_back(screen);
    if (scopes.empty()) scopes.push_back(root);

    std::vector<HomonymCandidate> candidates;
    std::unordered_set<std::string> seen;  // lemma_text + '\0' + id_value
    size_t budget = kMaxLinkWork;
    // A scope inside (or equal to) one already read holds only links met before, whose
    // candidates would all be dropped as duplicates: reading it again would only cost
    // time, once per level for nested "screen" divs. The first scope is read whole;
    // the later ones come in document order, so one inside a read scope lies inside
    // the last one read.
    const Element& first = scopes.front();
    std::optional<Element> last_read;
    for (const Element& scope : scopes) {
      const bool in_first = &scope != &first && (scope == first || first.contains(scope));
      if (in_first || (last_read && last_read->contains(scope))) continue;
      if (&scope != &first) last_read = scope;
      const std::unordered_map<uint32_t, std::string> after = texts_after_links(scope);
      for (const Element& link : scope.find_all("a")) {
        // A link without href has none to read ("" here), like one without "?id=".
        const std::string_view href = link.attr("href");
        if (href.find("?id=") == std::string_view::npos) continue;
        // A link's text walks everything inside it, and links nested in links repeat
        // the inner text: past the cap the page counts as unreadable.
        const size_t cost = link.node_count();
        if (cost > budget) throw std::length_error("too much link text");
        budget -= cost;

        // An href that cannot be split leaves both values empty, so the link drops.
        const std::optional<std::string> query = href_query(href);
        if (!query) continue;
        std::string id_value(text::trim_white_space(form_value(*query, "id").value_or("")));
        if (id_value.empty()) continue;
        std::string lemma_text = link.text("");
        if (lemma_text.size() > budget) throw std::length_error("too much link text");
        budget -= lemma_text.size();
        if (lemma_text.empty()) continue;

        std::string key = lemma_text;
        key += '\0';
        key += id_value;
        if (!seen.insert(std::move(key)).second) continue;
        const auto text_after = after.find(link.index());
        candidates.push_back(
            {std::move(lemma_text), std::move(id_value),
             std::string(text::trim_white_space(form_value(*query, "dotaz").value_or(""))),
             text_after == after.end() ? std::string() : note_after_link(text_after->second)});
        if (candidates.size() == kMaxCandidates) return candidates;
      }
    }
    return candidates;
  } catch (...) {
    // Deliberately ignored: candidates that cannot be read are no candidates, and the
    // lookup reports that nothing was found (the link-text cap ends up here too).
    return {};
  }
}

}  // namespace reader
