#include "reader/page_reader.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <tuple>
#include <type_traits>

#include "text/white_space.h"

namespace reader {

namespace {

// The rows of one table hold at most this many bytes of cell text, counting
// kCellOverheadBytes more for each cell; reading stops at the first cell that would
// pass the cap. A cell nested in another cell is repeated in the outer cell's text
// and in every enclosing row, so a table nested in its own cells thousands deep would
// otherwise grow with the cube of the depth. Real tables stay far below the cap.
constexpr size_t kMaxRowsBytes = size_t{64} << 20;
constexpr size_t kCellOverheadBytes = 32;

using TokenSet = std::bitset<std::tuple_size_v<std::remove_cvref_t<decltype(kGrammarTokens)>>>;

// The label, any white space, then the longest run of characters that are
// neither white space nor decimal digits. Unicode classes; case by Unicode rules.
constexpr char16_t kLemmaPattern[] = u"dělení:[\\p{White_Space}]*([^\\p{White_Space}\\p{Nd}]+)";

// The gender's label, not as the end of a longer word ("obrod:").
constexpr char16_t kGenderPattern[] = u"(?<![\\p{L}\\p{N}_])rod:";

// Compiled once; a RegexPattern may hand out matchers to any number of callers.
const icu::RegexPattern* compiled_pattern(const char16_t* source) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parse_error;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString(source), UREGEX_CASE_INSENSITIVE, parse_error, status));
  return U_SUCCESS(status) ? compiled.release() : nullptr;
}

const icu::RegexPattern* lemma_pattern() {
  static const icu::RegexPattern* const pattern = compiled_pattern(kLemmaPattern);
  return pattern;
}

const icu::RegexPattern* gender_pattern() {
  static const icu::RegexPattern* const pattern = compiled_pattern(kGenderPattern);
  return pattern;
}

icu::UnicodeString element_text(const Element& element) {
  const std::string text = element.text(" ");
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The element text of the page's first p.polozky (one space between pieces), or
// nothing.
std::optional<icu::UnicodeString> item_text(const PageDocument& page) {
  const auto item = page.root().find_first_with_class("p", "polozky");
  if (!item) return std::nullopt;
  return element_text(*item);
}

// `value` up to the next label of the item ("..., vid: nedok."): cut at the last
// comma or semicolon before the label's colon, else where the label's word starts.
icu::UnicodeString before_next_label(icu::UnicodeString value) {
  const int32_t colon = value.indexOf(u':');
  if (colon < 0) return value;
  int32_t cut = std::max(value.lastIndexOf(u',', 0, colon), value.lastIndexOf(u';', 0, colon));
  if (cut < 0) {
    cut = colon;
    while (cut > 0) {
      const int32_t prev = value.moveIndex32(cut, -1);
      if (text::is_white_space(value.char32At(prev))) break;
      cut = prev;
    }
  }
  value.truncate(cut);
  return value;
}

// Unicode lower-case mapping of a cell (full mapping, no locale tailoring).
// ASCII text, the common case for markup-free cells, skips ICU.
void lower_case_into(std::string_view text, std::string& out) {
  out.clear();
  bool ascii = true;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    out.assign(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return;
  }
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
}

struct Assessment {
  int score = 0;
  TokenSet tokens;  // the different tokens found in at least one cell
};

Assessment assess(const table::TableRows& rows) {
  Assessment result;
  std::string lowered;
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      if (cell.empty()) continue;
      lower_case_into(cell, lowered);
      for (size_t t = 0; t < kGrammarTokens.size(); ++t) {
        if (lowered.find(kGrammarTokens[t]) != std::string::npos) {
          result.score += 2;
          result.tokens.set(t);
        }
      }
    }
  }
  return result;
}

bool inside_homonym_list(const Element& table) {
  return table.ancestor_with_id("dalsiz").has_value();
}

// The rows and score of a table that qualifies as a declension table.
std::optional<std::pair<table::TableRows, int>> qualifying_rows(const Element& table) {
  if (inside_homonym_list(table)) return std::nullopt;
  table::TableRows rows = table_to_rows(table);
  if (rows.size() < 3) return std::nullopt;
  const Assessment a = assess(rows);
  if (a.score < 4 || a.tokens.count() < 2) return std::nullopt;
  return std::make_pair(std::move(rows), a.score);
}

}  // namespace

std::string extract_base_form(const PageDocument& page) {
  try {
    const std::optional<icu::UnicodeString> item = item_text(page);
    if (!item) return {};
    const icu::RegexPattern* pattern = lemma_pattern();
    if (pattern == nullptr) return {};

    const icu::UnicodeString& input = *item;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find(0, status) || U_FAILURE(status)) return {};
    const icu::UnicodeString run = matcher->group(1, status);
    if (U_FAILURE(status)) return {};
    std::string out;
    run.toUTF8String(out);
    return out;
  } catch (...) {
    // Deliberately ignored: a base form that cannot be read is no base form, and the
    // table is still shown (the lemma line stays empty).
    return {};
  }
}

std::string extract_gender(const PageDocument& page) {
  try {
    const icu::RegexPattern* pattern = gender_pattern();
    if (pattern == nullptr) return {};
    // The site gives every labelled item a paragraph of its own ("dělení: po-tok",
    // "jiné je: …", "rod: m. neživ.", "příklady: …"), so the label is looked for in
    // each item in turn, not only in the first as the base form is.
    // An item inside one already read is skipped: its text is part of the outer one's,
    // which held no label, so it holds none either; items nested a thousand deep are
    // thus read once, not once per level.
    icu::UnicodeString item;
    int32_t start = -1;
    std::optional<Element> read;
    for (const Element& candidate : page.root().find_all_with_class("p", "polozky")) {
      if (read && read->contains(candidate)) continue;
      read = candidate;
      item = element_text(candidate);
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(item, status));
      if (U_FAILURE(status)) return {};
      if (!matcher->find(0, status) || U_FAILURE(status)) continue;
      start = matcher->end(status);
      if (U_FAILURE(status)) return {};
      break;
    }
    if (start < 0) return {};
    std::string value;
    before_next_label(icu::UnicodeString(item, start)).toUTF8String(value);
    std::string_view trimmed = text::trim_white_space(value);
    while (!trimmed.empty() && (trimmed.back() == ',' || trimmed.back() == ';'))
      trimmed = text::trim_white_space(trimmed.substr(0, trimmed.size() - 1));
    return std::string(trimmed);
  } catch (...) {
    // Deliberately ignored: a gender that cannot be read is shown as none.
    return {};
  }
}

namespace {

// Where an element, or a text node given by its place, stands in document order.
uint32_t place_of(const Element& element) { return element.index(); }
uint32_t place_of(uint32_t place) { return place; }

}  // namespace

table::TableRows table_to_rows(const Element& table) {
  // One pass gathers the rows, the cells and the non-empty trimmed text pieces in
  // document order. The cells of a row and the pieces of a cell are then contiguous
  // runs of these lists, found by binary search: no node is walked again for every
  // row or cell that encloses it, which cells nested in cells would otherwise cost.
  std::vector<Element> trs;
  std::vector<Element> cells;
  std::vector<uint32_t> piece_places;
  std::vector<std::string_view> pieces;
  std::vector<size_t> piece_offset{0};  // bytes of the pieces before each piece
  table.for_each_inside(
      [&](const Element& element) {
        const std::string_view name = element.name();
        if (name == "tr")
          trs.push_back(element);
        else if (name == "td" || name == "th")
          cells.push_back(element);
      },
      [&](uint32_t place, std::string_view text) {
        const std::string_view piece = text::trim_white_space(text);
        if (piece.empty()) return;
        piece_places.push_back(place);
        pieces.push_back(piece);
        piece_offset.push_back(piece_offset.back() + piece.size());
      });
  // [first, last) of `list` (in document order) inside `outer`.
  auto inside = [](const auto& list, const Element& outer) {
    const auto first = std::partition_point(list.begin(), list.end(), [&](const auto& item) {
      return place_of(item) <= outer.index();
    });
    const auto last = std::partition_point(
        first, list.end(), [&](const auto& item) { return outer.contains(place_of(item)); });
    return std::make_pair(first - list.begin(), last - list.begin());
  };

  table::TableRows rows;
  size_t budget = kMaxRowsBytes;
  for (const Element& tr : trs) {
    const auto [c_first, c_last] = inside(cells, tr);
    if (c_first == c_last) continue;
    std::vector<std::string> row;
    for (auto c = c_first; c < c_last; ++c) {
      const auto [p_first, p_last] = inside(piece_places, cells[c]);
      const size_t count = static_cast<size_t>(p_last - p_first);
      const size_t bytes =
          piece_offset[p_last] - piece_offset[p_first] + (count > 0 ? count - 1 : 0);
      if (bytes + kCellOverheadBytes > budget) {
        if (!row.empty()) rows.push_back(std::move(row));
        return rows;
      }
      budget -= bytes + kCellOverheadBytes;
      std::string text;
      text.reserve(bytes);
      for (auto p = p_first; p < p_last; ++p) {
        if (p != p_first) text += ' ';
        text.append(pieces[p]);
      }
      row.push_back(std::move(text));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<table::TableRows> best_declension_rows(const std::vector<Element>& tables) {
  std::optional<table::TableRows> best;
  int best_score = -1;
  // A table inside one already assessed cannot change the outcome: the outer one's rows
  // hold all of its rows, so it qualifies whenever the inner one does (both lie inside
  // #dalsiz or neither), scores at least as much and came first. Skipping such tables
  // keeps a page of tables nested a hundred thousand deep from being read once per level.
  std::optional<Element> assessed;
  for (const auto& table : tables) {
    if (assessed && assessed->contains(table)) continue;
    assessed = table;
    auto qualified = qualifying_rows(table);
    if (!qualified) continue;
    if (qualified->second > best_score) {
      best_score = qualified->second;
      best = std::move(qualified->first);
    }
  }
  return best;
}

}  // namespace reader
