#include "table/model_word.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <climits>
#include <span>
#include <vector>

#include "table/word_class.h"
#include "text/hyphenation.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace table {
namespace {

using grammar::Before;
using grammar::kCases;
using grammar::kPersons;
using grammar::Softening;
using Word = std::u32string;
using Forms = std::vector<Word>;

// A form longer than any Czech word is no form (a hostile cell's run of letters).
constexpr size_t kMaxFormLength = 40;
constexpr int kNoFit = INT_MAX;

// Spelling differences that do not tell endings apart: letter case, ď ť ň before an
// ending that Czech writes d t n before (lodě, lodi), and ě written e after l, s, z
// (lese, hradě).
char32_t fold(char32_t c) {
  c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  switch (c) {
    case U'ď':
      return U'd';
    case U'ť':
      return U't';
    case U'ň':
      return U'n';
    case U'ě':
      return U'e';
    default:
      return c;
  }
}

Word folded(std::string_view utf8) {
  Word w = text::to_utf32(utf8);
  for (char32_t& c : w) c = fold(c);
  return w;
}

bool is_vowel(char32_t c) { return std::u32string_view(U"aeiouyáéíóúůý").find(c) != Word::npos; }

// The cell's forms: its words parted by commas, slashes, semicolons or spaces,
// folded; a part that is not all letters ("(kniž.)", "…") and the reflexive
// pronouns are no forms.
Forms forms_of(const Cell& cell) {
  Forms forms;
  Word part;
  auto finish = [&] {
    if (!part.empty() && part.size() <= kMaxFormLength && part != U"se" && part != U"si")
      forms.push_back(part);
    part.clear();
  };
  bool letters = true;
  text::for_each_code_point(cell.text, [&](UChar32 c, size_t, size_t) {
    if (c == ',' || c == '/' || c == ';' || (c >= 0 && text::is_white_space(c))) {
      if (letters) finish();
      part.clear();
      letters = true;
    } else if (c >= 0 && u_isalpha(c)) {
      part += fold(static_cast<char32_t>(c));
    } else {
      letters = false;
    }
    return true;
  });
  if (letters) finish();
  return forms;
}

// ---- The models' endings, folded once. ----

struct Ending {
  Word text;
  Softening softening;
  Before before;
  Word after_one_of;
};
using Slot = std::vector<Ending>;

Slot compiled(const grammar::Slot& slot) {
  Slot out;
  for (const grammar::Ending& e : slot.all())
    out.push_back({folded(e.text), e.softening, e.before, folded(e.after_one_of)});
  return out;
}

struct Declension {
  const grammar::Declension* source;
  std::array<Slot, 2 * kCases> cells;  // singular 1.-7. pád, then plural
};

struct Conjugation {
  std::array<Slot, 2 * kPersons> present;  // singular 1.-3. osoba, then plural
  Slot infinitive;
  Slot past;
  Word stem_ends;
};

struct Compiled {
  const grammar::WordModel* model;
  std::vector<Declension> declensions;
  Conjugation conjugation;
};

std::vector<Compiled> compile_models() {
  std::vector<Compiled> out;
  for (const grammar::WordModel& m : grammar::kWordModels) {
    Compiled c{&m, {}, {}};
    for (const grammar::Declension& d : m.declensions) {
      Declension cd{&d, {}};
      for (int i = 0; i < kCases; ++i) {
        cd.cells[static_cast<size_t>(i)] = compiled(d.singular[static_cast<size_t>(i)]);
        cd.cells[static_cast<size_t>(kCases + i)] = compiled(d.plural[static_cast<size_t>(i)]);
      }
      c.declensions.push_back(std::move(cd));
    }
    if (m.conjugation) {
      const grammar::Conjugation& g = *m.conjugation;
      for (int i = 0; i < kPersons; ++i) {
        c.conjugation.present[static_cast<size_t>(i)] =
            compiled(g.singular[static_cast<size_t>(i)]);
        c.conjugation.present[static_cast<size_t>(kPersons + i)] =
            compiled(g.plural[static_cast<size_t>(i)]);
      }
      c.conjugation.infinitive = compiled(g.infinitive);
      c.conjugation.past = compiled(g.past);
      c.conjugation.stem_ends = folded(g.stem_ends);
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Built on first use and never changed: the models are constant data.
const std::vector<Compiled>& compiled_models() {
  static const std::vector<Compiled> models = compile_models();
  return models;
}

// ---- Stems. ----

// The form ends in the ending, on a stem of at least one letter, after the letter
// the ending asks for.
bool has_ending(const Word& form, const Ending& e) {
  const size_t n = e.text.size();
  if (form.size() <= n || form.compare(form.size() - n, n, e.text) != 0) return false;
  const char32_t before = form[form.size() - n - 1];
  if (!e.after_one_of.empty() && e.after_one_of.find(before) == Word::npos) return false;
  switch (e.before) {
    case Before::kConsonant:
      return !is_vowel(before);
    case Before::kVowel:
      return is_vowel(before);
    case Before::kAny:
      break;
  }
  return true;
}

// The stem with its last consonant changed as the ending's softening changes it;
// false when it ends in none that changes.
bool softened(std::u32string_view stem, Softening s, Word& out) {
  struct Change {
    std::u32string_view from, to;
  };
  static constexpr Change kBeforeE[] = {
      {U"ch", U"š"}, {U"k", U"c"}, {U"h", U"z"}, {U"g", U"z"}, {U"r", U"ř"}};
  static constexpr Change kBeforeI[] = {{U"ck", U"čt"}, {U"sk", U"št"}, {U"ch", U"š"}, {U"k", U"c"},
                                        {U"h", U"z"},   {U"g", U"z"},   {U"r", U"ř"}};
  static constexpr Change kVocative[] = {{U"r", U"ř"}, {U"c", U"č"}, {U"h", U"ž"}, {U"z", U"ž"}};
  std::span<const Change> changes;
  switch (s) {
    case Softening::kBeforeE:
      changes = kBeforeE;
      break;
    case Softening::kBeforeI:
      changes = kBeforeI;
      break;
    case Softening::kVocative:
      changes = kVocative;
      break;
    case Softening::kNone:
      return false;
  }
  for (const Change& c : changes) {
    if (stem.size() > c.from.size() && stem.ends_with(c.from)) {
      out.assign(stem.substr(0, stem.size() - c.from.size()));
      out += c.to;
      return true;
    }
  }
  return false;
}

// The stem without its vowels' length: á a, é e, í i, ó o, ú u, ý y, ů o (dům,
// domu), ou u (moucha, much).
void unlengthened(std::u32string_view s, Word& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    switch (c) {
      case U'á':
        c = U'a';
        break;
      case U'é':
        c = U'e';
        break;
      case U'í':
        c = U'i';
        break;
      case U'ó':
      case U'ů':
        c = U'o';
        break;
      case U'ú':
        c = U'u';
        break;
      case U'ý':
        c = U'y';
        break;
      default:
        break;
    }
    if (c == U'o' && i + 1 < s.size() && s[i + 1] == U'u') continue;
    out += c;
  }
}

// `longer` is `shorter` with a mobile e before its last letter (pes psa, sester
// sestra, píseň písně).
bool with_mobile_e(const Word& longer, const Word& shorter) {
  const size_t n = shorter.size();
  return n >= 1 && longer.size() == n + 1 && longer[n - 1] == U'e' && longer[n] == shorter[n - 1] &&
         longer.compare(0, n - 1, shorter, 0, n - 1) == 0;
}

// Scratch space for the stem comparisons, kept across them to spare allocations.
struct Scratch {
  Word a, b, soft;
};

bool same_stem(std::u32string_view x, std::u32string_view stem, Scratch& s) {
  unlengthened(x, s.a);
  unlengthened(stem, s.b);
  return s.a == s.b || with_mobile_e(s.a, s.b) || with_mobile_e(s.b, s.a);
}

// `form` is `stem` and the ending, the stem changed only as the rule allows.
bool fits_on_stem(const Word& form, const Ending& e, const Word& stem, Scratch& s) {
  if (!has_ending(form, e)) return false;
  const std::u32string_view x(form.data(), form.size() - e.text.size());
  if (same_stem(x, stem, s)) return true;
  return softened(stem, e.softening, s.soft) && same_stem(x, s.soft, s);
}

// ---- Fitting a table to a model. ----

struct Fit {
  bool fits = false;
  bool contradicted = false;  // a cell holds none of the model's endings
  int penalty = kNoFit;       // cells fitted by a form other than their first
};

bool any_ending(const Forms& forms, const Slot& slot) {
  for (const Word& f : forms)
    for (const Ending& e : slot)
      if (has_ending(f, e)) return true;
  return false;
}

// 0 when the cell's first form fits, 1 when a later one does, kNoFit when none.
template <typename Fits>
int cell_penalty(const Forms& forms, const Slot& slot, Fits&& fits) {
  for (size_t i = 0; i < forms.size(); ++i)
    for (const Ending& e : slot)
      if (fits(forms[i], e)) return i == 0 ? 0 : 1;
  return kNoFit;
}

Fit fit_declension(const Declension& d, const std::array<Forms, 2 * kCases>& cells) {
  for (size_t i = 0; i < cells.size(); ++i)
    if (!any_ending(cells[i], d.cells[i])) return {false, true, kNoFit};
  constexpr size_t kGenitive = 1;
  Scratch scratch;
  int best = kNoFit;
  for (const Word& source : cells[kGenitive]) {
    for (const Ending& se : d.cells[kGenitive]) {
      if (!has_ending(source, se)) continue;
      const Word stem = source.substr(0, source.size() - se.text.size());
      int penalty = 0;
      for (size_t i = 0; i < cells.size() && penalty < kNoFit; ++i) {
        const int p = cell_penalty(cells[i], d.cells[i], [&](const Word& f, const Ending& e) {
          return fits_on_stem(f, e, stem, scratch);
        });
        penalty = p == kNoFit ? kNoFit : penalty + p;
      }
      best = std::min(best, penalty);
    }
  }
  return {best < kNoFit, false, best};
}

struct VerbCells {
  std::array<Forms, 2 * kPersons> present;
  Forms past;
  Word infinitive;
};

Fit fit_conjugation(const Conjugation& c, const VerbCells& v) {
  const Fit contradicted{false, true, kNoFit};
  if (!any_ending({v.infinitive}, c.infinitive)) return contradicted;
  const int past =
      cell_penalty(v.past, c.past, [](const Word& f, const Ending& e) { return has_ending(f, e); });
  if (past == kNoFit) return contradicted;
  constexpr size_t kFirstPlural = kPersons;
  int best = kNoFit;
  for (const Word& source : v.present[kFirstPlural]) {
    for (const Ending& se : c.present[kFirstPlural]) {
      if (!has_ending(source, se)) continue;
      const std::u32string_view stem(source.data(), source.size() - se.text.size());
      if (!c.stem_ends.empty() && c.stem_ends.find(stem.back()) == Word::npos) continue;
      int penalty = past;
      for (size_t i = 0; i < v.present.size() && penalty < kNoFit; ++i) {
        const int p = cell_penalty(v.present[i], c.present[i], [&](const Word& f, const Ending& e) {
          return f.size() == stem.size() + e.text.size() && f.starts_with(stem) &&
                 f.ends_with(e.text);
        });
        penalty = p == kNoFit ? kNoFit : penalty + p;
      }
      best = std::min(best, penalty);
    }
  }
  // The present tense is the verb's own: not on one stem, it fits the model not at all.
  if (best == kNoFit) return contradicted;
  return {true, false, best};
}

// ---- Reading the table. ----

const grammar::Term* const kCaseTerms[kCases] = {&grammar::term("1. pád"), &grammar::term("2. pád"),
                                                 &grammar::term("3. pád"), &grammar::term("4. pád"),
                                                 &grammar::term("5. pád"), &grammar::term("6. pád"),
                                                 &grammar::term("7. pád")};
const grammar::Term* const kPersonTerms[kPersons] = {
    &grammar::term("1. osoba"), &grammar::term("2. osoba"), &grammar::term("3. osoba")};
const grammar::Term* const kSingular = &grammar::term("jednotné číslo");
const grammar::Term* const kPlural = &grammar::term("množné číslo");
const grammar::Term* const kActiveParticiple = &grammar::term("příčestí činné");

template <size_t N>
int index_of(const grammar::Term* t, const grammar::Term* const (&terms)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (terms[i] == t) return static_cast<int>(i);
  return -1;
}

bool heads(const Cell& header, const grammar::Term* term) {
  return std::find(header.terms.begin(), header.terms.end(), term) != header.terms.end();
}

// The columns of the singular and the plural; false unless the header row has each
// once.
bool number_columns(const Model& model, size_t& singular, size_t& plural) {
  singular = plural = 0;
  for (size_t j = 1; j < kColumns; ++j) {
    const Cell& h = model[0][j];
    if (heads(h, kSingular) == heads(h, kPlural)) continue;
    size_t& column = heads(h, kSingular) ? singular : plural;
    if (column != 0) return false;
    column = j;
  }
  return singular != 0 && plural != 0;
}

// The row's header names one term of the kind; -1 when it names none, -2 when it
// names several or a term of another kind that a table of this kind never has.
int row_index(const Cell& header, bool verb) {
  int found = -1;
  for (const grammar::Term* t : header.terms) {
    int i = -1;
    switch (t->kind) {
      case grammar::Kind::kCase:
        if (verb) return -2;
        i = index_of(t, kCaseTerms);
        break;
      case grammar::Kind::kPerson:
        if (!verb) return -2;
        i = index_of(t, kPersonTerms);
        break;
      case grammar::Kind::kNumber:
        continue;
      default:
        if (!verb) return -2;
        continue;
    }
    if (found >= 0) return -2;
    found = i;
  }
  return found;
}

bool complete(const auto& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const Forms& f) { return !f.empty(); });
}

// A complete declension table's forms; false for any other table.
bool declined_cells(const Model& model, std::array<Forms, 2 * kCases>& cells) {
  size_t sg, pl;
  if (model.empty() || !number_columns(model, sg, pl)) return false;
  std::array<bool, kCases> seen{};
  for (size_t i = 1; i < model.size(); ++i) {
    const int c = row_index(model[i][0], false);
    if (c == -1) continue;
    if (c < 0 || seen[static_cast<size_t>(c)]) return false;
    seen[static_cast<size_t>(c)] = true;
    cells[static_cast<size_t>(c)] = forms_of(model[i][sg]);
    cells[static_cast<size_t>(kCases + c)] = forms_of(model[i][pl]);
  }
  return complete(cells);
}

// The one word the base form names, hyphenation and a reflexive pronoun left out;
// "" for anything else.
Word base_word(std::string_view base_form) {
  const std::string plain = text::without_hyphenation(text::trim_white_space(base_form));
  Cell cell{plain, {}, {}, false};
  Forms forms = forms_of(cell);
  return forms.size() == 1 ? forms[0] : Word();
}

bool verb_cells(const Model& model, std::string_view base_form, VerbCells& v) {
  size_t sg, pl;
  if (model.empty() || !number_columns(model, sg, pl)) return false;
  std::array<bool, kPersons> seen{};
  bool participle = false;
  for (size_t i = 1; i < model.size(); ++i) {
    const Cell& header = model[i][0];
    if (heads(header, kActiveParticiple)) {
      if (participle) return false;
      participle = true;
      v.past = forms_of(model[i][sg]);
      continue;
    }
    const int p = row_index(header, true);
    if (p == -1) continue;
    if (p < 0 || seen[static_cast<size_t>(p)]) return false;
    seen[static_cast<size_t>(p)] = true;
    v.present[static_cast<size_t>(p)] = forms_of(model[i][sg]);
    v.present[static_cast<size_t>(kPersons + p)] = forms_of(model[i][pl]);
  }
  v.infinitive = base_word(base_form);
  return complete(v.present) && !v.past.empty() && !v.infinitive.empty();
}

bool gender_fits(const grammar::WordModel& m, grammar::Gender page) {
  if (page == grammar::Gender::kMasculine)
    return m.gender == grammar::Gender::kMasculineAnimate ||
           m.gender == grammar::Gender::kMasculineInanimate;
  return m.gender == page;
}

}  // namespace

ModelWord model_word(const Model& model, std::string_view base_form, const PageGender& gender) {
  const WordClass word_kind = word_class(model, gender.named);
  grammar::WordKind kind;
  switch (word_kind) {
    case WordClass::kNoun:
      if (!gender.gender) return {};
      kind = grammar::WordKind::kNoun;
      break;
    case WordClass::kAdjective:
      kind = grammar::WordKind::kAdjective;
      break;
    case WordClass::kVerb:
      kind = grammar::WordKind::kVerb;
      break;
    default:
      return {};
  }

  std::array<Forms, 2 * kCases> cases;
  VerbCells verb;
  if (kind == grammar::WordKind::kVerb ? !verb_cells(model, base_form, verb)
                                       : !declined_cells(model, cases))
    return {};

  ModelWord best;
  int best_penalty = kNoFit;
  bool tie = false;
  bool all_contradicted = true;
  for (const Compiled& c : compiled_models()) {
    const grammar::WordModel& m = *c.model;
    if (m.kind != kind || (kind == grammar::WordKind::kNoun && !gender_fits(m, *gender.gender)))
      continue;
    Fit fit;
    const grammar::Declension* declension = nullptr;
    if (kind == grammar::WordKind::kVerb) {
      fit = fit_conjugation(c.conjugation, verb);
    } else {
      fit.contradicted = true;
      for (const Declension& d : c.declensions) {
        const Fit f = fit_declension(d, cases);
        fit.contradicted = fit.contradicted && f.contradicted;
        if (f.fits && f.penalty < fit.penalty) {
          fit.fits = true;
          fit.penalty = f.penalty;
          declension = d.source;
        }
      }
    }
    all_contradicted = all_contradicted && fit.contradicted;
    if (!fit.fits) continue;
    if (fit.penalty < best_penalty) {
      best = {&m, declension, false};
      best_penalty = fit.penalty;
      tie = false;
    } else if (fit.penalty == best_penalty) {
      tie = true;
    }
  }
  if (best.model) return tie ? ModelWord{} : best;
  if (!all_contradicted) return {};
  // Irregular, only of a table that is the word's own: a noun's nominative is its
  // base form, a verb's participle begins as its infinitive does (být, byl). An
  // adjective's table that fits none is more likely another word's (a pronoun's)
  // than an irregular adjective's.
  switch (kind) {
    case grammar::WordKind::kNoun: {
      const Word base = base_word(base_form);
      const auto holds = [&base](const Forms& f) {
        return std::find(f.begin(), f.end(), base) != f.end();
      };
      if (base.empty() || !(holds(cases[0]) || holds(cases[kCases]))) return {};
      break;
    }
    case grammar::WordKind::kVerb:
      if (std::none_of(verb.past.begin(), verb.past.end(),
                       [&verb](const Word& f) { return f[0] == verb.infinitive[0]; }))
        return {};
      break;
    case grammar::WordKind::kAdjective:
      return {};
  }
  return {nullptr, nullptr, true};
}

std::string model_name(const ModelWord& word, std::string_view gender_name) {
  if (word.irregular) return std::string(grammar::kIrregular);
  if (!word.model) return {};
  std::string out(word.model->word);
  out += "（";
  if (!gender_name.empty()) {
    out += gender_name;
    out += "・";
  }
  out += word.model->type;
  out += "）";
  return out;
}

std::string model_text(const ModelWord& word, std::string_view gender_name) {
  const std::string name = model_name(word, gender_name);
  return name.empty() ? name : std::string(grammar::kModelLabel) + name;
}

}  // namespace table
