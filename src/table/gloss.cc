// The gloss engine on ICU: the grammar vocabulary's patterns translated to ICU
// syntax, compiled once, and applied to a cell in the vocabulary's order.
#include "table/gloss.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cctype>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "table/unicode_text.h"

namespace table {
namespace {

using detail::from_utf8;
using detail::kWordClass;
using detail::normalize_u;
using detail::to_utf8;
using icu::UnicodeString;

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
  const grammar::Term* term;
  std::unique_ptr<icu::RegexPattern> pattern;
  UnicodeString bracketed;  // "(gloss)", put after the match as found
  UnicodeString gloss_only;
};

// The rules compiled once, on first use.
const std::vector<CompiledRule>& compiled_rules() {
  static const std::vector<CompiledRule> rules = [] {
    std::vector<CompiledRule> v;
    v.reserve(std::size(grammar::kTerms));
    for (const grammar::Term& t : grammar::kTerms) {
      UnicodeString gloss = from_utf8(t.gloss);
      v.push_back(
          {&t, compile(to_icu_pattern(t.pattern)), UnicodeString(u"(") + gloss + u")", gloss});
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

// A gloss in the text being built: where it starts (UTF-16 offset) and its term.
struct Placed {
  int32_t at;
  const grammar::Term* term;
};

// Applies one compiled rule to `s` (its matcher already reset to `s` and positioned
// on the first match), writing the result to `out` and moving the glosses placed by
// earlier rules (`placed`, ascending) to their new offsets, the new ones among them.
void apply_rule(icu::RegexMatcher& matcher, const CompiledRule& rule, GlossStyle style,
                const UnicodeString& s, UnicodeString& out, std::vector<Placed>& placed) {
  std::vector<Placed> moved;
  moved.reserve(placed.size() + 1);
  size_t k = 0;
  int32_t copied = 0;  // s is written to out up to here
  UErrorCode status = U_ZERO_ERROR;
  do {
    const int32_t start = matcher.start(status);
    const int32_t end = matcher.end(status);
    if (U_FAILURE(status))
      throw std::runtime_error(std::string("gloss rule: ") + u_errorName(status));
    for (; k < placed.size() && placed[k].at < start; ++k)
      moved.push_back({out.length() + placed[k].at - copied, placed[k].term});
    out.append(s, copied, start - copied);
    if (style == GlossStyle::kTermAndGloss) {
      for (; k < placed.size() && placed[k].at < end; ++k)
        moved.push_back({out.length() + placed[k].at - start, placed[k].term});
      out.append(s, start, end - start);
      moved.push_back({out.length(), rule.term});
      out.append(rule.bracketed);
    } else {
      // The match is replaced: a gloss inside it goes with it.
      while (k < placed.size() && placed[k].at < end) ++k;
      moved.push_back({out.length(), rule.term});
      out.append(rule.gloss_only);
    }
    copied = end;
  } while (matcher.find());
  for (; k < placed.size(); ++k)
    moved.push_back({out.length() + placed[k].at - copied, placed[k].term});
  out.append(s, copied, s.length() - copied);
  placed = std::move(moved);
}

}  // namespace

GlossedText gloss_terms(std::string_view text, GlossStyle style) {
  if (text.empty()) return {};
  GlossScratch& scratch = gloss_scratch();
  UnicodeString& s = scratch.text;
  s = normalize_u(from_utf8(text));
  std::vector<Placed> placed;
  const std::vector<CompiledRule>& rules = compiled_rules();
  for (size_t i = 0; i < rules.size(); ++i) {
    icu::RegexMatcher& matcher = *scratch.matchers[i];
    matcher.reset(s);
    if (!matcher.find()) continue;  // the common case: s stays as it is
    UnicodeString replaced;
    apply_rule(matcher, rules[i], style, s, replaced, placed);
    s = std::move(replaced);  // the matcher is reset before its next use
  }
  GlossedText glossed{to_utf8(s), {}};
  glossed.terms.reserve(placed.size());
  for (const Placed& p : placed) glossed.terms.push_back(p.term);
  return glossed;
}

std::string convert_cz_terms(std::string_view text, GlossStyle style) {
  return gloss_terms(text, style).text;
}

}  // namespace table
