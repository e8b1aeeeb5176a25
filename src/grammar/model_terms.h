// The models a Czech word follows: the model words by which textbooks for Japanese
// learners teach declension and conjugation (hrad, žena, mladý, nese, prosí, dělá),
// each with its Japanese type name and its endings, cell by cell. The one home of
// these words: the model-word rule (table/model_word.h) reads a table against the
// endings, the model line and the cards name a model by its word and type, and the
// line's tooltip lists its endings. Constant data only; no toolkit, no ICU.
//
// A model is a whole paradigm. Every ending a cell of the model may show is listed,
// the usual one first, doublets included (stromě and stromu, kolegové and kolegy's
// kolezích); a stem's regular consonant changes before an ending are the ending's
// Softening, its vowel length and a mobile e are the rule's own business.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "grammar/gender.h"

namespace grammar {

// How a stem's last consonant may change before an ending, as Czech spelling writes
// it. A softening ending also fits the stem unchanged (stromě, lese, mladí).
enum class Softening : unsigned char {
  kNone,
  // -ě of the dative and locative: k→c, h→z, g→z, ch→š, r→ř (matce, knize, Olze,
  // mouše, sestře)
  kBeforeE,
  // -i, -í, -ích of the plural: k→c, h→z, g→z, ch→š, r→ř, ck→čt, sk→št (kluci,
  // kolezích, doktoři, angličtí, čeští)
  kBeforeI,
  // -e of the vocative: r→ř, c→č, h→ž, z→ž (Petře, otče, kněže)
  kVocative,
};

// What stands right before an ending.
enum class Before : unsigned char { kAny, kConsonant, kVowel };

struct Ending {
  std::string_view text;  // as written, lower case; "" for none
  Softening softening = Softening::kNone;
  Before before = Before::kAny;
  std::string_view after_one_of = {};  // letters of which one stands before it; "" any
};

// The endings one cell of a model may show, the usual one first.
struct Slot {
  static constexpr size_t kMaxEndings = 4;
  std::array<Ending, kMaxEndings> endings{};
  size_t count = 0;
  constexpr std::span<const Ending> all() const { return {endings.data(), count}; }
};

consteval Slot slot(std::initializer_list<Ending> endings) {
  if (endings.size() == 0 || endings.size() > Slot::kMaxEndings)
    throw std::logic_error("a cell has one to four endings");
  Slot s;
  for (const Ending& e : endings) s.endings[s.count++] = e;
  return s;
}

inline constexpr int kCases = 7;
inline constexpr int kPersons = 3;

// A noun's endings, or those of one of an adjective's tables (the site gives one
// for each gender): 1. to 7. pád.
struct Declension {
  std::array<Slot, kCases> singular;
  std::array<Slot, kCases> plural;
};

// A verb's endings: the present tense, the infinitive (the base form) and the
// masculine singular of the active participle (příčestí činné). The present stem
// is the same in all six persons; where a model says so, it ends in one of
// `stem_ends` (UTF-8 letters; "" for any).
struct Conjugation {
  std::array<Slot, kPersons> singular;
  std::array<Slot, kPersons> plural;
  Slot infinitive;
  Slot past;
  std::string_view stem_ends;
};

enum class WordKind { kNoun, kAdjective, kVerb };

struct WordModel {
  std::string_view word;  // the model word, as the model line names it ("hrad")
  WordKind kind;
  // A noun model's gender: kMasculineAnimate, kMasculineInanimate, kFeminine or
  // kNeuter; none for adjectives and verbs.
  std::optional<Gender> gender;
  std::string_view type;                    // the Japanese type name ("硬変化", "e型")
  std::span<const Declension> declensions;  // nouns one, adjectives one per table
  const Conjugation* conjugation;           // verbs only
};

// Japanese type names.
inline constexpr std::string_view kHard = "硬変化";
inline constexpr std::string_view kSoft = "軟変化";
inline constexpr std::string_view kEteStem = "-ete型";
inline constexpr std::string_view kIStem = "-í型";
inline constexpr std::string_view kPossessive = "所有形容詞";
inline constexpr std::string_view kEVerb = "e型";
inline constexpr std::string_view kIVerb = "í型";
inline constexpr std::string_view kAVerb = "á型";

// What the model line says of a complete table that fits no model.
inline constexpr std::string_view kIrregular = "不規則な変化";
// The label of the model line and of the model on a card.
inline constexpr std::string_view kModelLabel = "型：";
// The base form of a verb, as the tooltip of its model names it.
inline constexpr std::string_view kInfinitive = "不定詞";
// No ending, as the tooltip writes it.
inline constexpr std::string_view kNoEnding = "ø";

namespace models {

constexpr Softening kE = Softening::kBeforeE;
constexpr Softening kI = Softening::kBeforeI;
constexpr Softening kV = Softening::kVocative;
constexpr Softening k0 = Softening::kNone;

// Nouns.
// The vocative of a stem in -l may be soft: anděli, hoteli.
constexpr Ending kVocativeAfterL = {"i", Softening::kNone, Before::kAny, "l"};

inline constexpr Declension kPan[] = {{
    {slot({{""}}), slot({{"a"}}), slot({{"ovi"}, {"u"}}), slot({{"a"}}),
     slot({{"e", kV}, {"u"}, kVocativeAfterL}), slot({{"ovi"}, {"u"}}), slot({{"em"}})},
    {slot({{"i", kI}, {"ové"}, {"é"}}), slot({{"ů"}}), slot({{"ům"}}), slot({{"y"}}),
     slot({{"i", kI}, {"ové"}, {"é"}}), slot({{"ech"}, {"ích", kI}}), slot({{"y"}})},
}};
inline constexpr Declension kHrad[] = {{
    {slot({{""}}), slot({{"u"}, {"a"}}), slot({{"u"}}), slot({{""}}),
     slot({{"e", kV}, {"u"}, kVocativeAfterL}), slot({{"ě", kE}, {"u"}}), slot({{"em"}})},
    {slot({{"y"}}), slot({{"ů"}}), slot({{"ům"}}), slot({{"y"}}), slot({{"y"}}),
     slot({{"ech"}, {"ích", kI}}), slot({{"y"}})},
}};
inline constexpr Declension kMuz[] = {{
    {slot({{""}}), slot({{"e"}}), slot({{"i"}, {"ovi"}}), slot({{"e"}}), slot({{"i"}, {"e", kV}}),
     slot({{"i"}, {"ovi"}}), slot({{"em"}})},
    {slot({{"i"}, {"ové"}, {"é"}}), slot({{"ů"}}), slot({{"ům"}}), slot({{"e"}}),
     slot({{"i"}, {"ové"}, {"é"}}), slot({{"ích"}}), slot({{"i"}})},
}};
inline constexpr Declension kStroj[] = {{
    {slot({{""}}), slot({{"e"}}), slot({{"i"}}), slot({{""}}), slot({{"i"}}), slot({{"i"}}),
     slot({{"em"}})},
    {slot({{"e"}}), slot({{"ů"}}), slot({{"ům"}}), slot({{"e"}}), slot({{"e"}}), slot({{"ích"}}),
     slot({{"i"}})},
}};
inline constexpr Declension kPredseda[] = {{
    {slot({{"a"}}), slot({{"y"}}), slot({{"ovi"}}), slot({{"u"}}), slot({{"o"}}), slot({{"ovi"}}),
     slot({{"ou"}})},
    {slot({{"ové"}, {"é"}, {"i", kI}}), slot({{"ů"}}), slot({{"ům"}}), slot({{"y"}}),
     slot({{"ové"}, {"é"}, {"i", kI}}), slot({{"ech"}, {"ích", kI}}), slot({{"y"}})},
}};
inline constexpr Declension kSoudce[] = {{
    {slot({{"e"}}), slot({{"e"}}), slot({{"i"}, {"ovi"}}), slot({{"e"}}), slot({{"e"}}),
     slot({{"i"}, {"ovi"}}), slot({{"em"}})},
    {slot({{"i"}, {"ové"}}), slot({{"ů"}}), slot({{"ům"}}), slot({{"e"}}), slot({{"i"}, {"ové"}}),
     slot({{"ích"}}), slot({{"i"}})},
}};
inline constexpr Declension kZena[] = {{
    {slot({{"a"}}), slot({{"y"}}), slot({{"ě", kE}}), slot({{"u"}}), slot({{"o"}}),
     slot({{"ě", kE}}), slot({{"ou"}})},
    {slot({{"y"}}), slot({{""}}), slot({{"ám"}}), slot({{"y"}}), slot({{"y"}}), slot({{"ách"}}),
     slot({{"ami"}})},
}};
inline constexpr Declension kRuze[] = {{
    {slot({{"e"}}), slot({{"e"}}), slot({{"i"}}), slot({{"i"}}), slot({{"e"}}), slot({{"i"}}),
     slot({{"í"}})},
    {slot({{"e"}}), slot({{"í"}, {""}}), slot({{"ím"}}), slot({{"e"}}), slot({{"e"}}),
     slot({{"ích"}}), slot({{"emi"}})},
}};
inline constexpr Declension kPisen[] = {{
    {slot({{""}}), slot({{"e"}}), slot({{"i"}}), slot({{""}}), slot({{"i"}}), slot({{"i"}}),
     slot({{"í"}})},
    {slot({{"e"}}), slot({{"í"}}), slot({{"ím"}}), slot({{"e"}}), slot({{"e"}}), slot({{"ích"}}),
     slot({{"emi"}})},
}};
inline constexpr Declension kKost[] = {{
    {slot({{""}}), slot({{"i"}}), slot({{"i"}}), slot({{""}}), slot({{"i"}}), slot({{"i"}}),
     slot({{"í"}})},
    {slot({{"i"}}), slot({{"í"}}), slot({{"em"}, {"ím"}}), slot({{"i"}}), slot({{"i"}}),
     slot({{"ech"}, {"ích"}}), slot({{"mi"}, {"emi"}})},
}};
inline constexpr Declension kMesto[] = {{
    {slot({{"o"}}), slot({{"a"}}), slot({{"u"}}), slot({{"o"}}), slot({{"o"}}),
     slot({{"ě", kE}, {"u"}}), slot({{"em"}})},
    {slot({{"a"}}), slot({{""}}), slot({{"ům"}}), slot({{"a"}}), slot({{"a"}}),
     slot({{"ech"}, {"ích", kI}, {"ách"}}), slot({{"y"}})},
}};
inline constexpr Declension kMore[] = {{
    {slot({{"e"}}), slot({{"e"}}), slot({{"i"}}), slot({{"e"}}), slot({{"e"}}), slot({{"i"}}),
     slot({{"em"}})},
    {slot({{"e"}}), slot({{"í"}, {""}}), slot({{"ím"}}), slot({{"e"}}), slot({{"e"}}),
     slot({{"ích"}}), slot({{"i"}})},
}};
inline constexpr Declension kKure[] = {{
    {slot({{"e"}}), slot({{"ete"}}), slot({{"eti"}}), slot({{"e"}}), slot({{"e"}}), slot({{"eti"}}),
     slot({{"etem"}})},
    {slot({{"ata"}}), slot({{"at"}}), slot({{"atům"}}), slot({{"ata"}}), slot({{"ata"}}),
     slot({{"atech"}}), slot({{"aty"}})},
}};
inline constexpr Declension kStaveni[] = {{
    {slot({{"í"}}), slot({{"í"}}), slot({{"í"}}), slot({{"í"}}), slot({{"í"}}), slot({{"í"}}),
     slot({{"ím"}})},
    {slot({{"í"}}), slot({{"í"}}), slot({{"ím"}}), slot({{"í"}}), slot({{"í"}}), slot({{"ích"}}),
     slot({{"ími"}})},
}};

// Adjectives: the tables of the masculine animate, the masculine inanimate, the
// feminine and the neuter, in the site's order (a soft adjective's inanimate and
// neuter tables are one).
inline constexpr std::array<Slot, kCases> kHardPlural = {
    slot({{"é"}}), slot({{"ých"}}), slot({{"ým"}}), slot({{"é"}}),
    slot({{"é"}}), slot({{"ých"}}), slot({{"ými"}})};
inline constexpr Declension kMlady[] = {
    {{slot({{"ý"}}), slot({{"ého"}}), slot({{"ému"}}), slot({{"ého"}}), slot({{"ý"}}),
      slot({{"ém"}}), slot({{"ým"}})},
     {slot({{"í", kI}}), slot({{"ých"}}), slot({{"ým"}}), slot({{"é"}}), slot({{"í", kI}}),
      slot({{"ých"}}), slot({{"ými"}})}},
    {{slot({{"ý"}}), slot({{"ého"}}), slot({{"ému"}}), slot({{"ý"}}), slot({{"ý"}}), slot({{"ém"}}),
      slot({{"ým"}})},
     kHardPlural},
    {{slot({{"á"}}), slot({{"é"}}), slot({{"é"}}), slot({{"ou"}}), slot({{"á"}}), slot({{"é"}}),
      slot({{"ou"}})},
     kHardPlural},
    {{slot({{"é"}}), slot({{"ého"}}), slot({{"ému"}}), slot({{"é"}}), slot({{"é"}}), slot({{"ém"}}),
      slot({{"ým"}})},
     {slot({{"á"}}), slot({{"ých"}}), slot({{"ým"}}), slot({{"á"}}), slot({{"á"}}), slot({{"ých"}}),
      slot({{"ými"}})}},
};
inline constexpr std::array<Slot, kCases> kSoftPlural = {
    slot({{"í"}}), slot({{"ích"}}), slot({{"ím"}}), slot({{"í"}}),
    slot({{"í"}}), slot({{"ích"}}), slot({{"ími"}})};
inline constexpr Declension kJarni[] = {
    {{slot({{"í"}}), slot({{"ího"}}), slot({{"ímu"}}), slot({{"ího"}}), slot({{"í"}}),
      slot({{"ím"}}), slot({{"ím"}})},
     kSoftPlural},
    {{slot({{"í"}}), slot({{"ího"}}), slot({{"ímu"}}), slot({{"í"}}), slot({{"í"}}), slot({{"ím"}}),
      slot({{"ím"}})},
     kSoftPlural},
    {{slot({{"í"}}), slot({{"í"}}), slot({{"í"}}), slot({{"í"}}), slot({{"í"}}), slot({{"í"}}),
      slot({{"í"}})},
     kSoftPlural},
};
inline constexpr Declension kOtcuv[] = {
    {{slot({{"ův"}}), slot({{"ova"}}), slot({{"ovu"}}), slot({{"ova"}}), slot({{"ův"}}),
      slot({{"ově"}, {"ovu"}}), slot({{"ovým"}})},
     {slot({{"ovi"}}), slot({{"ových"}}), slot({{"ovým"}}), slot({{"ovy"}}), slot({{"ovi"}}),
      slot({{"ových"}}), slot({{"ovými"}})}},
    {{slot({{"ův"}}), slot({{"ova"}}), slot({{"ovu"}}), slot({{"ův"}}), slot({{"ův"}}),
      slot({{"ově"}, {"ovu"}}), slot({{"ovým"}})},
     {slot({{"ovy"}}), slot({{"ových"}}), slot({{"ovým"}}), slot({{"ovy"}}), slot({{"ovy"}}),
      slot({{"ových"}}), slot({{"ovými"}})}},
    {{slot({{"ova"}}), slot({{"ovy"}}), slot({{"ově"}}), slot({{"ovu"}}), slot({{"ova"}}),
      slot({{"ově"}}), slot({{"ovou"}})},
     {slot({{"ovy"}}), slot({{"ových"}}), slot({{"ovým"}}), slot({{"ovy"}}), slot({{"ovy"}}),
      slot({{"ových"}}), slot({{"ovými"}})}},
    {{slot({{"ovo"}}), slot({{"ova"}}), slot({{"ovu"}}), slot({{"ovo"}}), slot({{"ovo"}}),
      slot({{"ově"}, {"ovu"}}), slot({{"ovým"}})},
     {slot({{"ova"}}), slot({{"ových"}}), slot({{"ovým"}}), slot({{"ova"}}), slot({{"ova"}}),
      slot({{"ových"}}), slot({{"ovými"}})}},
};
inline constexpr Declension kMatcin[] = {
    {{slot({{"in"}}), slot({{"ina"}}), slot({{"inu"}}), slot({{"ina"}}), slot({{"in"}}),
      slot({{"ině"}, {"inu"}}), slot({{"iným"}})},
     {slot({{"ini"}}), slot({{"iných"}}), slot({{"iným"}}), slot({{"iny"}}), slot({{"ini"}}),
      slot({{"iných"}}), slot({{"inými"}})}},
    {{slot({{"in"}}), slot({{"ina"}}), slot({{"inu"}}), slot({{"in"}}), slot({{"in"}}),
      slot({{"ině"}, {"inu"}}), slot({{"iným"}})},
     {slot({{"iny"}}), slot({{"iných"}}), slot({{"iným"}}), slot({{"iny"}}), slot({{"iny"}}),
      slot({{"iných"}}), slot({{"inými"}})}},
    {{slot({{"ina"}}), slot({{"iny"}}), slot({{"ině"}}), slot({{"inu"}}), slot({{"ina"}}),
      slot({{"ině"}}), slot({{"inou"}})},
     {slot({{"iny"}}), slot({{"iných"}}), slot({{"iným"}}), slot({{"iny"}}), slot({{"iny"}}),
      slot({{"iných"}}), slot({{"inými"}})}},
    {{slot({{"ino"}}), slot({{"ina"}}), slot({{"inu"}}), slot({{"ino"}}), slot({{"ino"}}),
      slot({{"ině"}, {"inu"}}), slot({{"iným"}})},
     {slot({{"ina"}}), slot({{"iných"}}), slot({{"iným"}}), slot({{"ina"}}), slot({{"ina"}}),
      slot({{"iných"}}), slot({{"inými"}})}},
};

// Verbs.
constexpr Before kAfterConsonant = Before::kConsonant;
constexpr Before kAfterVowel = Before::kVowel;
inline constexpr std::array<Slot, kPersons> kESingular = {slot({{"u"}}), slot({{"eš"}}),
                                                          slot({{"e"}})};
inline constexpr std::array<Slot, kPersons> kEPlural = {slot({{"eme"}}), slot({{"ete"}}),
                                                        slot({{"ou"}})};
inline constexpr std::array<Slot, kPersons> kISingular = {slot({{"ím"}}), slot({{"íš"}}),
                                                          slot({{"í"}})};
inline constexpr std::array<Slot, kPersons> kIPlural = {slot({{"íme"}}), slot({{"íte"}}),
                                                        slot({{"í"}})};

inline constexpr Conjugation kNese = {kESingular, kEPlural, slot({{"st"}, {"zt"}}),
                                      slot({{"l", k0, kAfterConsonant}}), ""};
inline constexpr Conjugation kBere = {kESingular, kEPlural, slot({{"át"}}), slot({{"al"}}), "rlv"};
inline constexpr Conjugation kMaze = {{slot({{"u"}, {"i"}}), slot({{"eš"}}), slot({{"e"}})},
                                      {slot({{"eme"}}), slot({{"ete"}}), slot({{"ou"}, {"í"}})},
                                      slot({{"at"}, {"át"}}),
                                      slot({{"al"}}),
                                      "žščřclpbmv"};
inline constexpr Conjugation kPece = {kESingular, kEPlural, slot({{"ct"}, {"ci"}}),
                                      slot({{"kl"}, {"hl"}}), "čž"};
inline constexpr Conjugation kUmre = {kESingular, kEPlural, slot({{"ít"}}), slot({{"el"}}), "řl"};
inline constexpr Conjugation kTiskne = {
    kESingular, kEPlural, slot({{"nout", k0, kAfterConsonant}}),
    slot({{"l", k0, kAfterConsonant}, {"nul", k0, kAfterConsonant}}), "n"};
// zapomenout, připomenout: zapomněl.
inline constexpr Conjugation kMine = {kESingular, kEPlural, slot({{"nout", k0, kAfterVowel}}),
                                      slot({{"nul", k0, kAfterVowel}, {"něl"}}), "n"};
// začít, přijmout, stát se (stane), zůstat (zůstane).
inline constexpr Conjugation kZacne = {
    kESingular, kEPlural, slot({{"ít"}, {"mout"}, {"át"}, {"at"}}), slot({{"al"}}), "nm"};
inline constexpr Conjugation kKryje = {
    {slot({{"ju"}, {"ji"}}), slot({{"ješ"}}), slot({{"je"}})},
    {slot({{"jeme"}}), slot({{"jete"}}), slot({{"jou"}, {"jí"}})},
    slot({{"ýt"}, {"ít"}, {"át"}, {"out"}}),
    slot({{"yl"}, {"il"}, {"ál"}, {"ul"}}),
    ""};
inline constexpr Conjugation kKupuje = {
    {slot({{"uju"}, {"uji"}}), slot({{"uješ"}}), slot({{"uje"}})},
    {slot({{"ujeme"}}), slot({{"ujete"}}), slot({{"ujou"}, {"ují"}})},
    slot({{"ovat"}}),
    slot({{"oval"}}),
    ""};
inline constexpr Conjugation kProsi = {kISingular, kIPlural, slot({{"it"}}), slot({{"il"}}), ""};
inline constexpr Conjugation kTrpi = {kISingular, kIPlural, slot({{"ět"}, {"et"}, {"át"}}),
                                      slot({{"ěl"}, {"el"}, {"al"}, {"ál"}}), ""};
inline constexpr Conjugation kSazi = {kISingular,
                                      {slot({{"íme"}}), slot({{"íte"}}), slot({{"ejí"}, {"ějí"}})},
                                      slot({{"et"}, {"ět"}}),
                                      slot({{"el"}, {"ěl"}}),
                                      ""};
inline constexpr Conjugation kDela = {{slot({{"ám"}}), slot({{"áš"}}), slot({{"á"}})},
                                      {slot({{"áme"}}), slot({{"áte"}}), slot({{"ají"}})},
                                      slot({{"at"}, {"át"}}),
                                      slot({{"al"}}),
                                      ""};

constexpr WordModel noun(std::string_view word, Gender gender, std::string_view type,
                         std::span<const Declension> declension) {
  return {word, WordKind::kNoun, gender, type, declension, nullptr};
}
constexpr WordModel adjective(std::string_view word, std::string_view type,
                              std::span<const Declension> declensions) {
  return {word, WordKind::kAdjective, std::nullopt, type, declensions, nullptr};
}
constexpr WordModel verb(std::string_view word, std::string_view type,
                         const Conjugation& conjugation) {
  return {word, WordKind::kVerb, std::nullopt, type, {}, &conjugation};
}

}  // namespace models

// Every model, in the textbooks' order.
inline constexpr WordModel kWordModels[] = {
    models::noun("pán", Gender::kMasculineAnimate, kHard, models::kPan),
    models::noun("hrad", Gender::kMasculineInanimate, kHard, models::kHrad),
    models::noun("muž", Gender::kMasculineAnimate, kSoft, models::kMuz),
    models::noun("stroj", Gender::kMasculineInanimate, kSoft, models::kStroj),
    models::noun("předseda", Gender::kMasculineAnimate, kHard, models::kPredseda),
    models::noun("soudce", Gender::kMasculineAnimate, kSoft, models::kSoudce),
    models::noun("žena", Gender::kFeminine, kHard, models::kZena),
    models::noun("růže", Gender::kFeminine, kSoft, models::kRuze),
    models::noun("píseň", Gender::kFeminine, kSoft, models::kPisen),
    models::noun("kost", Gender::kFeminine, kSoft, models::kKost),
    models::noun("město", Gender::kNeuter, kHard, models::kMesto),
    models::noun("moře", Gender::kNeuter, kSoft, models::kMore),
    models::noun("kuře", Gender::kNeuter, kEteStem, models::kKure),
    models::noun("stavení", Gender::kNeuter, kIStem, models::kStaveni),
    models::adjective("mladý", kHard, models::kMlady),
    models::adjective("jarní", kSoft, models::kJarni),
    models::adjective("otcův", kPossessive, models::kOtcuv),
    models::adjective("matčin", kPossessive, models::kMatcin),
    models::verb("nese", kEVerb, models::kNese),
    models::verb("bere", kEVerb, models::kBere),
    models::verb("maže", kEVerb, models::kMaze),
    models::verb("peče", kEVerb, models::kPece),
    models::verb("umře", kEVerb, models::kUmre),
    models::verb("tiskne", kEVerb, models::kTiskne),
    models::verb("mine", kEVerb, models::kMine),
    models::verb("začne", kEVerb, models::kZacne),
    models::verb("kryje", kEVerb, models::kKryje),
    models::verb("kupuje", kEVerb, models::kKupuje),
    models::verb("prosí", kIVerb, models::kProsi),
    models::verb("trpí", kIVerb, models::kTrpi),
    models::verb("sází", kIVerb, models::kSazi),
    models::verb("dělá", kAVerb, models::kDela),
};

// The model of that word, found when the program is compiled: a word that no model
// has does not compile.
consteval const WordModel& word_model(std::string_view word) {
  for (const WordModel& m : kWordModels)
    if (m.word == word) return m;
  throw std::logic_error("no such model word");
}

}  // namespace grammar
