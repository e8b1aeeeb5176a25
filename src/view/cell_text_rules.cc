// Cell text rules on ICU. Texts are held as icu::UnicodeString (UTF-16) inside;
// every offset handed out is converted to code points first.
#include "view/cell_text_rules.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "text/utf8.h"
#include "text/white_space.h"

namespace view {
namespace {

using icu::UnicodeString;

// Word characters: letters, numbers of any script, "_". Spelled out because ICU's
// \w also takes marks and joiners, and its \b follows the same wider class. The
// class is exempt from case-insensitivity: closing a property set over case is
// costly to compile and would only add a few combining marks.
constexpr char kWordClass[] = "(?-i:[\\p{L}\\p{N}_])";

bool is_word_char(UChar32 c) {
  return c == '_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

UnicodeString from_utf8(std::string_view s) {
  return UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string to_utf8(const UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

bool is_decimal_digit(UChar32 c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

// The normaliser on UTF-16, done in one pass plus two end scans rather than with
// regular expressions: it runs for every cell several times per rendering.
UnicodeString normalize_u(const UnicodeString& t) {
  UnicodeString out(t.length(), UChar32{0}, 0);  // capacity only

  // Space variants become " ", then each run of 2+ spaces/tabs becomes one " ".
  auto mapped = [](UChar32 c) -> UChar32 {
    return (c == 0x00A0 || c == 0x2009 || c == 0x202F) ? UChar32{0x20} : c;
  };
  const int32_t n = t.length();
  int32_t i = 0;
  while (i < n) {
    UChar32 c = mapped(t.char32At(i));
    int32_t next = t.moveIndex32(i, 1);
    if (c == 0x20 || c == 0x09) {
      int32_t run = 1;
      int32_t j = next;
      while (j < n) {
        UChar32 d = mapped(t.char32At(j));
        if (d != 0x20 && d != 0x09) break;
        ++run;
        j = t.moveIndex32(j, 1);
      }
      out.append(run >= 2 ? UChar32{0x20} : c);
      i = j;
      continue;
    }
    out.append(c);
    i = next;
  }

  // Trim Unicode white space from both ends.
  int32_t begin = 0;
  int32_t end = out.length();
  while (begin < end && text::is_white_space(out.char32At(begin))) begin = out.moveIndex32(begin, 1);
  while (end > begin) {
    int32_t prev = out.moveIndex32(end, -1);
    if (!text::is_white_space(out.char32At(prev))) break;
    end = prev;
  }

  // One trailing "\s+\d+$": the whole final digit run, if white space precedes it,
  // goes together with the whole white-space run before it.
  int32_t digits_start = end;
  while (digits_start > begin) {
    int32_t prev = out.moveIndex32(digits_start, -1);
    if (!is_decimal_digit(out.char32At(prev))) break;
    digits_start = prev;
  }
  if (digits_start < end) {
    int32_t space_start = digits_start;
    while (space_start > begin) {
      int32_t prev = out.moveIndex32(space_start, -1);
      if (!text::is_white_space(out.char32At(prev))) break;
      space_start = prev;
    }
    if (space_start < digits_start) end = space_start;
  }
  return UnicodeString(out, begin, end - begin);
}

// Turns a pattern in the usual notation into ICU syntax with this program's word
// class: "\b" becomes a look-behind before a literal word character, a look-ahead
// after one, and the general two-sided test elsewhere; "\s" is Unicode white space
// and "\d" a Unicode decimal digit.
std::string to_icu_pattern(std::string_view p) {
  auto is_word_literal = [](char c) {
    // Literal pattern characters outside ASCII are letters in these rules; an
    // ASCII one counts when it is alphanumeric or "_".
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '_';
  };
  const std::string W = kWordClass;
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '\\' || i + 1 == p.size()) {
      out += p[i];
      continue;
    }
    char e = p[++i];
    if (e == 'b') {
      bool before_word = i + 1 < p.size() && is_word_literal(p[i + 1]);
      bool after_word = i >= 2 && is_word_literal(p[i - 2]) && (i < 3 || p[i - 3] != '\\');
      if (before_word && !after_word) {
        out += "(?<!" + W + ")";
      } else if (after_word && !before_word) {
        out += "(?!" + W + ")";
      } else {
        out += "(?:(?<=" + W + ")(?!" + W + ")|(?<!" + W + ")(?=" + W + "))";
      }
    } else if (e == 's') {
      out += "\\p{White_Space}";
    } else if (e == 'd') {
      out += "\\p{Nd}";
    } else {
      out += '\\';
      out += e;
    }
  }
  return out;
}

std::unique_ptr<icu::RegexPattern> compile(const std::string& icu_pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parse_error;
  std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
      from_utf8(icu_pattern), UREGEX_CASE_INSENSITIVE, parse_error, status));
  if (U_FAILURE(status)) {
    throw std::runtime_error("regular expression \"" + icu_pattern +
                             "\" does not compile: " + u_errorName(status));
  }
  return pattern;
}

struct CompiledRule {
  std::unique_ptr<icu::RegexPattern> pattern;
  UnicodeString with_term;  // "$0(gloss)": the match as found, then the gloss
  UnicodeString gloss_only;
};

// The rules compiled once, on first use.
const std::vector<CompiledRule>& compiled_rules() {
  static const std::vector<CompiledRule> rules = [] {
    std::vector<CompiledRule> v;
    v.reserve(kGlossRules.size());
    for (const GlossRule& r : kGlossRules) {
      // Glosses hold no "$" or "\", so they are safe in a replacement text.
      UnicodeString gloss = from_utf8(r.gloss);
      v.push_back({compile(to_icu_pattern(r.pattern)), UnicodeString(u"$0(") + gloss + u")",
                   gloss});
    }
    return v;
  }();
  return rules;
}

// One matcher per rule, kept per thread: making a matcher costs more than running it
// over a short cell. Each is reset to `text` before use; `text` is declared first so
// that it outlives the matchers reading it.
struct GlossScratch {
  UnicodeString text;
  std::vector<std::unique_ptr<icu::RegexMatcher>> matchers;
};

GlossScratch& gloss_scratch() {
  thread_local GlossScratch scratch = [] {
    GlossScratch g;
    for (const CompiledRule& rule : compiled_rules()) {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::RegexMatcher> m(rule.pattern->matcher(status));
      if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("gloss rule matcher: ") + u_errorName(status));
      }
      g.matchers.push_back(std::move(m));
    }
    return g;
  }();
  return scratch;
}

// Walks a UTF-16 text forward, keeping the code-point position as a Tk index.
class IndexWalker {
 public:
  explicit IndexWalker(const UnicodeString& s) : s_(s) {}

  TextIndex advance_to(int32_t utf16_pos) {
    while (pos_ < utf16_pos) {
      UChar32 c = s_.char32At(pos_);
      pos_ = s_.moveIndex32(pos_, 1);
      if (c == 0x0A) {
        ++line_;
        column_ = 0;
      } else {
        ++column_;
      }
    }
    return {line_, column_};
  }

 private:
  const UnicodeString& s_;
  int32_t pos_ = 0;
  int line_ = 1;
  int column_ = 0;
};

}  // namespace

std::string normalize_spaces(std::string_view t) {
  if (t.empty()) return std::string();
  return to_utf8(normalize_u(from_utf8(t)));
}

std::string convert_cz_terms(std::string_view text, GlossStyle style) {
  if (text.empty()) return std::string();
  GlossScratch& scratch = gloss_scratch();
  UnicodeString& s = scratch.text;
  s = normalize_u(from_utf8(text));
  const std::vector<CompiledRule>& rules = compiled_rules();
  for (size_t i = 0; i < rules.size(); ++i) {
    icu::RegexMatcher& matcher = *scratch.matchers[i];
    matcher.reset(s);
    if (!matcher.find()) continue;  // the common case: s stays as it is
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString replaced =
        matcher.replaceAll(style == GlossStyle::kTermAndGloss ? rules[i].with_term : rules[i].gloss_only, status);
    if (U_FAILURE(status)) {
      throw std::runtime_error(std::string("gloss rule ") + std::to_string(i + 1) +
                               " cannot replace: " + u_errorName(status));
    }
    s = std::move(replaced);  // the matcher is reset before its next use
  }
  return to_utf8(s);
}

std::string shorten_cell_text(std::string text) {
  // Each character takes at least one byte: a text this short cannot be too long.
  if (text.size() <= kMaxCellChars) return text;
  const size_t end = text::first_chars(text, kMaxCellChars).size();
  if (end == text.size()) return text;
  text.resize(end);
  text += "…";
  return text;
}

std::vector<std::string> pad_cols(const std::vector<std::string>& cols, int n) {
  const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
  std::vector<std::string> out(cols.begin(), cols.begin() + std::min(cols.size(), want));
  out.resize(want);
  return out;
}

bool is_male_participle_header(std::string_view cell_text, int col_index) {
  if (col_index != 0) return false;
  // Normalising and lower-casing never make "m." or the gloss appear, so a text with
  // neither ("M." counts) cannot be the header. Every cell of the first column passes
  // here once per table, and the full test made building the display model 10%
  // slower (page_read_bench, BM_DisplayTexts, 80 against 88 us).
  constexpr std::string_view kGloss = "副動詞現在男性形";
  if (cell_text.find("m.") == std::string_view::npos && cell_text.find("M.") == std::string_view::npos &&
      cell_text.find(kGloss) == std::string_view::npos) {
    return false;
  }
  UnicodeString s = normalize_u(from_utf8(cell_text));
  s.toLower(icu::Locale::getRoot());  // locale-free, as the header terms are Czech
  return (s.indexOf(UnicodeString(u"přechodník")) >= 0 && s.indexOf(UnicodeString(u"m.")) >= 0) ||
         s.indexOf(UnicodeString(u"副動詞現在男性形")) >= 0;
}

std::string prepare_query(std::string_view word) {
  UnicodeString s = normalize_u(from_utf8(word));
  s.foldCase();  // full folding: "ß" becomes "ss"
  return to_utf8(s);
}

// The search folds both texts code point by code point and runs Knuth-Morris-Pratt
// over the folded text: time linear in the cell plus the query, whatever they hold
// (a regular-expression search restarts at every position, which makes a long query
// against a long cell of the same letter cost their product).
struct HighlightQuery::Compiled {
  std::vector<UChar32> folded;  // the query, fully case-folded
  std::vector<int32_t> border;  // KMP: longest proper border of folded[0..k]
};

namespace {

// Appends the full case folding of c (one to three code points) to out.
void append_folded(UChar32 c, std::vector<UChar32>& out) {
  UChar in[2];
  int32_t in_len = 0;
  U16_APPEND_UNSAFE(in, in_len, c);
  UChar buf[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t len = u_strFoldCase(buf, 8, in, in_len, U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) {
    out.push_back(c);
    return;
  }
  for (int32_t i = 0; i < len;) {
    UChar32 f;
    U16_NEXT(buf, i, len, f);
    out.push_back(f);
  }
}

}  // namespace

HighlightQuery::HighlightQuery(std::string_view q) {
  if (q.empty()) return;
  auto compiled = std::make_unique<Compiled>();
  const UnicodeString uq = from_utf8(q);
  for (int32_t i = 0; i < uq.length(); i = uq.moveIndex32(i, 1)) append_folded(uq.char32At(i), compiled->folded);
  const std::vector<UChar32>& p = compiled->folded;
  std::vector<int32_t>& border = compiled->border;
  border.assign(p.size(), 0);
  for (size_t k = 1; k < p.size(); ++k) {
    int32_t b = border[k - 1];
    while (b > 0 && p[k] != p[static_cast<size_t>(b)]) b = border[static_cast<size_t>(b) - 1];
    if (p[k] == p[static_cast<size_t>(b)]) ++b;
    border[k] = b;
  }
  compiled_ = std::move(compiled);
}

HighlightQuery::~HighlightQuery() = default;

std::vector<std::pair<TextIndex, TextIndex>> HighlightQuery::ranges(std::string_view display_text) const {
  if (!compiled_) return {};
  const UnicodeString s = normalize_u(from_utf8(display_text));
  // The folded text, and for each folded code point the UTF-16 offset of the
  // character it comes from; a match must begin and end at a whole character.
  std::vector<UChar32> folded;
  std::vector<int32_t> origin;
  folded.reserve(static_cast<size_t>(s.length()));
  origin.reserve(static_cast<size_t>(s.length()));
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
    append_folded(s.char32At(i), folded);
    origin.resize(folded.size(), i);
  }
  auto starts_character = [&](size_t k) { return k == 0 || origin[k] != origin[k - 1]; };
  auto utf16_at = [&](size_t k) { return k == folded.size() ? s.length() : origin[k]; };

  const std::vector<UChar32>& p = compiled_->folded;
  const std::vector<int32_t>& border = compiled_->border;
  std::vector<std::pair<TextIndex, TextIndex>> ranges;
  IndexWalker walker(s);
  int32_t taken_until = 0;  // occurrences do not overlap: the next starts here or later
  size_t matched = 0;
  for (size_t k = 0; k < folded.size(); ++k) {
    while (matched > 0 && folded[k] != p[matched]) matched = static_cast<size_t>(border[matched - 1]);
    if (folded[k] == p[matched]) ++matched;
    if (matched < p.size()) continue;
    const size_t first = k + 1 - p.size();
    const size_t last = k + 1;
    matched = static_cast<size_t>(border[matched - 1]);
    if (!starts_character(first) || (last < folded.size() && !starts_character(last))) continue;
    const int32_t a = utf16_at(first);
    const int32_t b = utf16_at(last);
    if (a < taken_until) continue;
    // char32At inside a surrogate pair yields the whole code point.
    const bool free_before = a == 0 || !is_word_char(s.char32At(a - 1));
    const bool free_after = b >= s.length() || !is_word_char(s.char32At(b));
    if (!free_before || !free_after) continue;
    const TextIndex from = walker.advance_to(a);
    ranges.emplace_back(from, walker.advance_to(b));
    taken_until = b;
  }
  return ranges;
}

std::vector<std::pair<TextIndex, TextIndex>> highlight_ranges(std::string_view display_text,
                                                              std::string_view q) {
  return HighlightQuery(q).ranges(display_text);
}

int estimate_lines(std::string_view text, int width_chars) {
  const int w = std::max(1, width_chars);
  const int chars = normalize_u(from_utf8(text)).countChar32();
  return std::max(1, chars / w + 1);
}

}  // namespace view
