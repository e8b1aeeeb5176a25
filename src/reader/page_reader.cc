#include "reader/page_reader.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <bitset>
#include <memory>
#include <tuple>

namespace reader {

const std::array<std::string_view, 16> GRAM_TOKENS = {
    "1. pád",         "2. pád",       "3. pád",   "4. pád",
    "5. pád",         "6. pád",       "7. pád",   "jednotné číslo",
    "množné číslo",   "1. osoba",     "2. osoba", "3. osoba",
    "rozkazovací způsob", "příčestí", "přechodník", "verbální",
};

namespace {

using TokenSet = std::bitset<std::tuple_size_v<decltype(GRAM_TOKENS)>>;

// The label, any white space, then the longest run of characters that are
// neither white space nor decimal digits. Unicode classes; case by Unicode rules.
constexpr char16_t kLemmaPattern[] = u"dělení:[\\p{White_Space}]*([^\\p{White_Space}\\p{Nd}]+)";

// Compiled once; a RegexPattern may hand out matchers to any number of callers.
const icu::RegexPattern* lemma_pattern() {
  static const icu::RegexPattern* const pattern = []() -> const icu::RegexPattern* {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse_error;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(kLemmaPattern), UREGEX_CASE_INSENSITIVE, parse_error, status));
    return U_SUCCESS(status) ? compiled.release() : nullptr;
  }();
  return pattern;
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

Assessment assess(const TableRows& rows) {
  Assessment result;
  std::string lowered;
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      if (cell.empty()) continue;
      lower_case_into(cell, lowered);
      for (size_t t = 0; t < GRAM_TOKENS.size(); ++t) {
        if (lowered.find(GRAM_TOKENS[t]) != std::string::npos) {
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
std::optional<std::pair<TableRows, int>> qualifying_rows(const Element& table) {
  if (inside_homonym_list(table)) return std::nullopt;
  TableRows rows = table_to_rows(table);
  if (rows.size() < 3) return std::nullopt;
  const Assessment a = assess(rows);
  if (a.score < 4 || a.tokens.count() < 2) return std::nullopt;
  return std::make_pair(std::move(rows), a.score);
}

}  // namespace

std::string extract_lemma_from_deleni(const PageDocument& page) {
  try {
    const auto item = page.root().find_first_with_class("p", "polozky");
    if (!item) return {};
    const std::string text = item->text(" ");
    const icu::RegexPattern* pattern = lemma_pattern();
    if (pattern == nullptr) return {};

    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find(0, status) || U_FAILURE(status)) return {};
    const icu::UnicodeString run = matcher->group(1, status);
    if (U_FAILURE(status)) return {};
    std::string out;
    run.toUTF8String(out);
    return out;
  } catch (...) {
    return {};
  }
}

TableRows table_to_rows(const Element& table) {
  TableRows rows;
  const PageDocument* doc = table.document();
  const auto& nodes = doc->nodes();
  const uint32_t table_end = nodes[table.index()].end;
  for (uint32_t tr = table.index() + 1; tr < table_end; ++tr) {
    if (nodes[tr].kind != PageDocument::Node::kElement || nodes[tr].name != "tr") continue;
    std::vector<std::string> cells;
    const uint32_t tr_end = nodes[tr].end;
    for (uint32_t cell = tr + 1; cell < tr_end; ++cell) {
      const auto& node = nodes[cell];
      if (node.kind == PageDocument::Node::kElement && (node.name == "td" || node.name == "th")) {
        cells.push_back(Element(doc, cell).text(" "));
      }
    }
    if (!cells.empty()) rows.push_back(std::move(cells));
  }
  return rows;
}

int score_rows(const TableRows& rows) { return assess(rows).score; }

bool is_declension_table(const Element& table) { return qualifying_rows(table).has_value(); }

std::optional<TableRows> best_declension_rows(const std::vector<Element>& tables) {
  std::optional<TableRows> best;
  int best_score = -1;
  for (const auto& table : tables) {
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
