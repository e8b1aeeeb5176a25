#include "meaning/jmdict_entry.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace meaning {
namespace {

// JMdict's labels as this conversion writes them after "Note: ", and what each
// does to a sense. The longer of two labels with a common start comes first.
enum class LabelEffect { kNone, kLeaveOut, kKanaAlone, kRespect };
struct Label {
  std::string_view text;
  LabelEffect effect;
};
constexpr Label kLabels[] = {
    {"word usually written using kana alone", LabelEffect::kKanaAlone},
    {"honorific or respectful (sonkeigo) language", LabelEffect::kRespect},
    {"humble (kenjougo) language", LabelEffect::kRespect},
    {"polite (teineigo) language", LabelEffect::kRespect},
    {"onomatopoeic or mimetic word", LabelEffect::kNone},
    {"vulgar expression or word", LabelEffect::kLeaveOut},
    {"jocular, humorous term", LabelEffect::kNone},
    {"female term or language", LabelEffect::kNone},
    {"male term or language", LabelEffect::kNone},
    {"idiomatic expression", LabelEffect::kNone},
    {"children's language", LabelEffect::kNone},
    {"familiar language", LabelEffect::kNone},
    {"colloquialism", LabelEffect::kNone},
    {"poetical term", LabelEffect::kNone},
    {"obsolete term", LabelEffect::kLeaveOut},
    {"obscure term", LabelEffect::kLeaveOut},
    {"abbreviation", LabelEffect::kNone},
    {"manga slang", LabelEffect::kLeaveOut},
    {"derogatory", LabelEffect::kLeaveOut},
    {"yojijukugo", LabelEffect::kNone},
    {"sensitive", LabelEffect::kLeaveOut},
    {"archaism", LabelEffect::kLeaveOut},
    {"proverb", LabelEffect::kNone},
    {"slang", LabelEffect::kLeaveOut},
    {"rare", LabelEffect::kLeaveOut},
};

// JMdict's parts of speech as this conversion names them in parentheses.
struct WordClass {
  std::string_view text;
  PartsOfSpeech parts;
};
constexpr WordClass kWordClasses[] = {
    {"noun (common) (futsuumeishi)", kNounBit},
    {"noun or participle which takes the aux. verb suru", kNounBit | kVerbBit},
    {"nouns which may take the genitive case particle `no'", kNounBit | kAdjectiveBit},
    {"adjectival nouns or quasi-adjectives (keiyodoshi)", kAdjectiveBit},
    {"noun or verb acting prenominally", kAdjectiveBit},
    {"adverbial noun (fukushitekimeishi)", kNounBit | kAdverbBit},
    {"noun (temporal) (jisoumeishi)", kNounBit},
    {"noun, used as a suffix", kNounBit},
    {"noun, used as a prefix", kNounBit},
    {"adjective (keiyoushi)", kAdjectiveBit},
    {"adjective (keiyoushi) - yoi/ii class", kAdjectiveBit},
    {"pre-noun adjectival (rentaishi)", kAdjectiveBit},
    {"`taru' adjective", kAdjectiveBit},
    {"adverb (fukushi)", kAdverbBit},
    {"adverb taking the `to' particle", kAdverbBit},
    {"pronoun", kPronounBit},
    {"numeric", kNumeralBit},
    {"counter", kOtherBit},
    {"expressions (phrases, clauses, etc.)", kOtherBit},
    {"interjection (kandoushi)", kOtherBit},
    {"conjunction", kOtherBit},
    {"particle", kOtherBit},
    {"prefix", kOtherBit},
    {"suffix", kOtherBit},
    {"auxiliary verb", kOtherBit},
    {"auxiliary adjective", kOtherBit},
    {"auxiliary", kOtherBit},
    {"copula", kOtherBit},
    {"unclassified", kOtherBit},
};
// Verb classes: "Godan verb with `ru' ending", "Ichidan verb", "suru verb - irregular", ...
constexpr std::string_view kVerbClassStarts[] = {
    "Godan verb",        "Ichidan verb",    "Kuru verb",         "suru verb",
    "su verb",           "Nidan verb",      "Yodan verb",        "irregular ru verb",
    "irregular nu verb", "transitive verb", "intransitive verb",
};

struct ClassFound {
  bool known = false;
  PartsOfSpeech parts = 0;
  bool left_out = false;  // a name, or a word class of old Japanese
};

ClassFound word_class(std::string_view text) {
  ClassFound found;
  if (text == "proper noun") return {true, kNounBit, true};
  const bool archaic =
      text.find("(archaic)") != std::string_view::npos || text.starts_with("archaic/formal");
  for (const WordClass& c : kWordClasses)
    if (c.text == text) return {true, c.parts, false};

  for (std::string_view start : kVerbClassStarts)
    if (text.starts_with(start)) return {true, kVerbBit, archaic};
  if (archaic && text.find("adjective") != std::string_view::npos)
    return {true, kAdjectiveBit, true};
  return found;
}

// Whether `s` is one parenthesised group as a whole: "(noun (common))", not "(a) b (c)".
bool is_one_group(std::string_view s) {
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0 && i + 1 != s.size()) return false;
  }
  return depth == 0;
}

// `s` without the groups between `open` and `close` (nested ones too).
std::string without_groups(std::string_view s, char open, char close) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == open) {
      ++depth;
    } else if (c == close) {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out += c;
    }
  }
  return out;
}

// Runs of spaces as one, none at either end.
std::string squeezed(std::string_view s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The groups between parentheses in `s`, outermost only, without the parentheses.
std::vector<std::string_view> groups(std::string_view s) {
  std::vector<std::string_view> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(' && depth++ == 0) start = i + 1;
    if (s[i] == ')' && depth > 0 && --depth == 0) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The head line without its pronunciations ("/ˈinɯᵝ/" after a space).
std::string without_pronunciations(std::string_view line) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == '/') {
      const size_t close = line.find('/', i + 2);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    out += line[i++];
  }
  return out;
}

JmdictForm read_form(std::string_view token) {
  JmdictForm form;
  size_t at = 0;
  while ((at = token.find('[', at)) != std::string_view::npos) {
    const size_t close = token.find(']', at);
    if (close == std::string_view::npos) break;
    const std::string_view mark = token.substr(at + 1, close - at - 1);
    if (mark == "news1" || mark == "ichi1" || mark == "spec1" || mark == "gai1") form.common = true;
    if (mark == "news2" || mark == "ichi2" || mark == "spec2" || mark == "gai2")
      form.less_common = true;
    if (mark.size() == 4 && mark.starts_with("nf") && text::is_ascii_digit(mark[2]) &&
        text::is_ascii_digit(mark[3])) {
      const int rank = (mark[2] - '0') * 10 + (mark[3] - '0');
      if (rank > 0 && (form.frequency_rank == 0 || rank < form.frequency_rank))
        form.frequency_rank = rank;
    }
    at = close + 1;
  }
  const std::string no_marks = without_groups(token, '[', ']');
  for (std::string_view note : groups(no_marks)) {
    if (note.find("irregular") != std::string_view::npos ||
        note.find("out-dated") != std::string_view::npos ||
        note.find("outdated") != std::string_view::npos ||
        note.find("obsolete") != std::string_view::npos)
      form.irregular = true;
  }
  form.text = squeezed(without_groups(no_marks, '(', ')'));
  form.kana = is_kana_word(form.text);
  return form;
}

std::vector<std::string> split_glosses(std::string_view text) {
  std::vector<std::string> out;
  int depth = 0;
  std::string current;
  const auto flush = [&] {
    std::string g = squeezed(current);
    if (!g.empty()) out.push_back(std::move(g));
    current.clear();
  };
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      flush();
      continue;
    }
    current += c;
  }
  flush();
  return out;
}

bool is_katakana(char32_t c) { return (c >= 0x30A0 && c <= 0x30FF) || c == 0x30FC; }
bool is_hiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }

template <typename Test>
bool all_code_points(std::string_view word, Test test) {
  if (word.empty()) return false;
  bool all = true;
  text::for_each_code_point(word, [&](int32_t c, size_t, size_t) {
    all = c >= 0 && test(static_cast<char32_t>(c));
    return all;
  });
  return all;
}

}  // namespace

bool is_katakana_only(std::string_view word) {
  return all_code_points(word, [](char32_t c) { return is_katakana(c); });
}

bool is_kana_word(std::string_view word) {
  return all_code_points(word, [](char32_t c) { return is_katakana(c) || is_hiragana(c); });
}

JmdictEntry read_jmdict_entry(std::string_view entry) {
  JmdictEntry out;
  size_t line_start = 0;
  bool head = true;
  PartsOfSpeech parts = 0;
  bool parts_named_here = false;  // the current sense named its own part of speech
  bool class_left_out = false;
  std::string gloss_text;
  const auto finish_sense = [&] {
    if (out.senses.empty()) return;
    JmdictSense& sense = out.senses.back();
    sense.parts = parts;
    sense.left_out = sense.left_out || class_left_out;
    sense.glosses = split_glosses(gloss_text);
    gloss_text.clear();
  };
  const auto start_sense = [&] {
    finish_sense();
    out.senses.emplace_back();
    parts_named_here = false;
    class_left_out = false;
  };
  while (line_start <= entry.size()) {
    size_t line_end = entry.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = entry.size();
    std::string_view line = entry.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    if (head) {
      head = false;
      const std::string bare = without_pronunciations(line);
      for (size_t at = 0; at <= bare.size();) {
        size_t comma = bare.find(',', at);
        if (comma == std::string::npos) comma = bare.size();
        JmdictForm form = read_form(std::string_view(bare).substr(at, comma - at));
        if (!form.text.empty()) out.forms.push_back(std::move(form));
        at = comma + 1;
      }
      continue;
    }
    size_t digits = 0;
    while (digits < line.size() && text::is_ascii_digit(line[digits])) ++digits;
    if (digits > 0 && digits < line.size() && line[digits] == '.') {
      start_sense();
      line.remove_prefix(digits + 1);
    } else if (out.senses.empty()) {
      start_sense();
    }
    std::string_view s = text::trim_white_space(line);
    if (s.empty()) continue;
    if (is_one_group(s)) {
      const ClassFound found = word_class(s.substr(1, s.size() - 2));
      if (found.known) {
        if (!parts_named_here) parts = 0;
        parts_named_here = true;
        parts |= found.parts;
        class_left_out = class_left_out || found.left_out;
      }
      continue;  // a part of speech, or a remark on the sense ("(after a name)")
    }
    JmdictSense& sense = out.senses.back();
    if (s.starts_with("Note: ")) {
      s.remove_prefix(6);
      const Label* label = nullptr;
      for (const Label& l : kLabels) {
        if (s.starts_with(l.text)) {
          label = &l;
          break;
        }
      }
      if (!label) {
        sense.left_out = true;  // a label the program does not know may be any of the bad ones
        continue;
      }
      switch (label->effect) {
        case LabelEffect::kLeaveOut:
          sense.left_out = true;
          break;
        case LabelEffect::kKanaAlone:
          sense.kana_alone = true;
          break;
        case LabelEffect::kRespect:
          sense.respectful = true;
          break;
        case LabelEffect::kNone:
          break;
      }
      s = text::trim_white_space(s.substr(label->text.size()));
    }
    std::string plain = without_groups(without_groups(s, '{', '}'), '[', ']');
    std::string_view rest = text::trim_white_space(plain);
    while (!rest.empty() && (rest.front() == ',' || rest.front() == ' ')) rest.remove_prefix(1);
    if (rest.empty() || is_one_group(rest)) continue;
    if (!gloss_text.empty()) gloss_text += ", ";
    gloss_text += rest;
  }
  finish_sense();
  return out;
}

double entry_commonness(const JmdictEntry& entry) {
  double best = 0;
  for (const JmdictForm& form : entry.forms) {
    double c = form.common ? 1.0 : form.less_common ? 0.6 : 0.3;
    if (form.frequency_rank > 0) c += 0.15 * (49 - std::min(form.frequency_rank, 48)) / 48.0;
    best = std::max(best, c);
  }
  return best;
}

std::string shown_form(const JmdictEntry& entry, const JmdictSense& sense) {
  const bool any_written = std::any_of(entry.forms.begin(), entry.forms.end(),
                                       [](const JmdictForm& f) { return !f.kana; });
  const bool want_kana = sense.kana_alone || !any_written;
  const JmdictForm* first = nullptr;
  for (const JmdictForm& form : entry.forms) {
    if (form.kana != want_kana) continue;
    if (!form.irregular) return form.text;
    if (!first) first = &form;
  }
  if (first) return first->text;
  return entry.forms.empty() ? std::string() : entry.forms.front().text;
}

std::string gloss_key(std::string_view gloss, PartsOfSpeech parts) {
  std::string key =
      text::ascii_lowered(squeezed(without_groups(without_groups(gloss, '{', '}'), '(', ')')));
  if ((parts & kVerbBit) && key.starts_with("to ")) key.erase(0, 3);
  return key;
}

}  // namespace meaning
