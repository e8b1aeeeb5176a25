#include "table/model_word.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "table/table_export.h"

namespace table {
namespace {

using grammar::Gender;

// A declension table as the site gives it: the header row, then 1. to 7. pád with the
// singular and the plural.
TableRows declined(const std::vector<std::string>& singular,
                   const std::vector<std::string>& plural) {
  TableRows rows = {{"pád", "jednotné číslo", "množné číslo"}};
  for (size_t i = 0; i < 7; ++i)
    rows.push_back({std::to_string(i + 1) + ". pád", singular.at(i), plural.at(i)});
  return rows;
}

// A conjugation table as the site gives it, up to the window's ten rows.
TableRows conjugated(const std::vector<std::string>& present, const std::string& imperative,
                     const std::string& past) {
  return {{"", "jednotné číslo", "množné číslo"},
          {"1. osoba", present.at(0), present.at(3)},
          {"2. osoba", present.at(1), present.at(4)},
          {"3. osoba", present.at(2), present.at(5)},
          {"rozkazovací způsob", imperative, ""},
          {"příčestí činné", past, ""},
          {"příčestí trpné", "", ""},
          {"přechodník přítomný, m.", "", ""},
          {"přechodník přítomný, ž. + s.", "", ""},
          {"verbální substantivum", "", ""}};
}

constexpr PageGender kNoGender{};
constexpr PageGender kAnimate{true, Gender::kMasculineAnimate};
constexpr PageGender kInanimate{true, Gender::kMasculineInanimate};
constexpr PageGender kMasculine{true, Gender::kMasculine};
constexpr PageGender kFeminine{true, Gender::kFeminine};
constexpr PageGender kNeuter{true, Gender::kNeuter};

struct ModelCase {
  const char* name;
  TableRows rows;
  const char* base_form;
  PageGender gender;
  const char* want;  // model_name without the gender
};

std::string named(const ModelCase& c) {
  return model_name(model_word(build_model(c.rows, "", kCardLimits), c.base_form, c.gender));
}

const std::vector<ModelCase>& noun_cases() {
  static const std::vector<ModelCase> cases = {
      {"pán",
       declined({"pán", "pána", "pánovi, pánu", "pána", "pane", "pánovi, pánu", "pánem"},
                {"páni, pánové", "pánů", "pánům", "pány", "páni, pánové", "pánech", "pány"}),
       "pán", kAnimate, "pán（硬変化）"},
      {"pes: a mobile e",
       declined({"pes", "psa", "psovi", "psa", "pse", "psovi", "psem"},
                {"psi", "psů", "psům", "psy", "psi", "psech", "psy"}),
       "pes", kAnimate, "pán（硬変化）"},
      {"kluk: k to c before -i and -ích",
       declined({"kluk", "kluka", "klukovi", "kluka", "kluku", "klukovi", "klukem"},
                {"kluci", "kluků", "klukům", "kluky", "kluci", "klucích", "kluky"}),
       "kluk", kAnimate, "pán（硬変化）"},
      {"hrad",
       declined({"hrad", "hradu", "hradu", "hrad", "hrade", "hradě", "hradem"},
                {"hrady", "hradů", "hradům", "hrady", "hrady", "hradech", "hrady"}),
       "hrad", kInanimate, "hrad（硬変化）"},
      {"strom: the site's doublet",
       declined({"strom", "stromu", "stromu", "strom", "strome", "stromě, stromu", "stromem"},
                {"stromy", "stromů", "stromům", "stromy", "stromy", "stromech", "stromy"}),
       "strom", kInanimate, "hrad（硬変化）"},
      {"potok: potoce, potocích",
       declined({"potok", "potoka", "potoku", "potok", "potoku", "potoku, potoce", "potokem"},
                {"potoky", "potoků", "potokům", "potoky", "potoky", "potocích", "potoky"}),
       "po-tok", kInanimate, "hrad（硬変化）"},
      {"les: lese, lesích",
       declined({"les", "lesa", "lesu", "les", "lese", "lese", "lesem"},
                {"lesy", "lesů", "lesům", "lesy", "lesy", "lesích", "lesy"}),
       "les", kInanimate, "hrad（硬変化）"},
      {"hotel: hoteli, the vocative of a stem in -l",
       declined({"hotel", "hotelu", "hotelu", "hotel", "hoteli", "hotelu", "hotelem"},
                {"hotely", "hotelů", "hotelům", "hotely", "hotely", "hotelech", "hotely"}),
       "ho-tel", kInanimate, "hrad（硬変化）"},
      {"dům: ů and o",
       declined({"dům", "domu", "domu", "dům", "dome", "domě", "domem"},
                {"domy", "domů", "domům", "domy", "domy", "domech", "domy"}),
       "dům", kInanimate, "hrad（硬変化）"},
      {"hrad, the page not saying animate or inanimate",
       declined({"hrad", "hradu", "hradu", "hrad", "hrade", "hradě", "hradem"},
                {"hrady", "hradů", "hradům", "hrady", "hrady", "hradech", "hrady"}),
       "hrad", kMasculine, "hrad（硬変化）"},
      {"muž",
       declined({"muž", "muže", "muži, mužovi", "muže", "muži", "muži, mužovi", "mužem"},
                {"muži, mužové", "mužů", "mužům", "muže", "muži, mužové", "mužích", "muži"}),
       "muž", kAnimate, "muž（軟変化）"},
      {"otec: a mobile e, otče",
       declined({"otec", "otce", "otci, otcovi", "otce", "otče", "otci, otcovi", "otcem"},
                {"otcové", "otců", "otcům", "otce", "otcové", "otcích", "otci"}),
       "otec", kAnimate, "muž（軟変化）"},
      {"stroj",
       declined({"stroj", "stroje", "stroji", "stroj", "stroji", "stroji", "strojem"},
                {"stroje", "strojů", "strojům", "stroje", "stroje", "strojích", "stroji"}),
       "stroj", kInanimate, "stroj（軟変化）"},
      {"předseda",
       declined({"předseda", "předsedy", "předsedovi", "předsedu", "předsedo", "předsedovi",
                 "předsedou"},
                {"předsedové", "předsedů", "předsedům", "předsedy", "předsedové", "předsedech",
                 "předsedy"}),
       "před-se-da", kAnimate, "předseda（硬変化）"},
      {"kolega: kolezích",
       declined({"kolega", "kolegy", "kolegovi", "kolegu", "kolego", "kolegovi", "kolegou"},
                {"kolegové", "kolegů", "kolegům", "kolegy", "kolegové", "kolezích", "kolegy"}),
       "ko-le-ga", kAnimate, "předseda（硬変化）"},
      {"soudce",
       declined({"soudce", "soudce", "soudci, soudcovi", "soudce", "soudce", "soudci, soudcovi",
                 "soudcem"},
                {"soudci, soudcové", "soudců", "soudcům", "soudce", "soudci, soudcové", "soudcích",
                 "soudci"}),
       "soudce", kAnimate, "soudce（軟変化）"},
      {"žena",
       declined({"žena", "ženy", "ženě", "ženu", "ženo", "ženě", "ženou"},
                {"ženy", "žen", "ženám", "ženy", "ženy", "ženách", "ženami"}),
       "že-na", kFeminine, "žena（硬変化）"},
      {"matka: matce, matek",
       declined({"matka", "matky", "matce", "matku", "matko", "matce", "matkou"},
                {"matky", "matek", "matkám", "matky", "matky", "matkách", "matkami"}),
       "mat-ka", kFeminine, "žena（硬変化）"},
      {"kniha: knize",
       declined({"kniha", "knihy", "knize", "knihu", "kniho", "knize", "knihou"},
                {"knihy", "knih", "knihám", "knihy", "knihy", "knihách", "knihami"}),
       "kni-ha", kFeminine, "žena（硬変化）"},
      {"Praha: Praze, written with a capital",
       declined({"Praha", "Prahy", "Praze", "Prahu", "Praho", "Praze", "Prahou"},
                {"Prahy", "Prah", "Prahám", "Prahy", "Prahy", "Prahách", "Prahami"}),
       "Pra-ha", kFeminine, "žena（硬変化）"},
      {"sestra: sestře, sester",
       declined({"sestra", "sestry", "sestře", "sestru", "sestro", "sestře", "sestrou"},
                {"sestry", "sester", "sestrám", "sestry", "sestry", "sestrách", "sestrami"}),
       "ses-tra", kFeminine, "žena（硬変化）"},
      {"růže",
       declined({"růže", "růže", "růži", "růži", "růže", "růži", "růží"},
                {"růže", "růží", "růžím", "růže", "růže", "růžích", "růžemi"}),
       "rů-že", kFeminine, "růže（軟変化）"},
      {"ulice: ulic",
       declined({"ulice", "ulice", "ulici", "ulici", "ulice", "ulici", "ulicí"},
                {"ulice", "ulic", "ulicím", "ulice", "ulice", "ulicích", "ulicemi"}),
       "ulice", kFeminine, "růže（軟変化）"},
      {"píseň",
       declined({"píseň", "písně", "písni", "píseň", "písni", "písni", "písní"},
                {"písně", "písní", "písním", "písně", "písně", "písních", "písněmi"}),
       "pí-seň", kFeminine, "píseň（軟変化）"},
      {"kost",
       declined({"kost", "kosti", "kosti", "kost", "kosti", "kosti", "kostí"},
                {"kosti", "kostí", "kostem", "kosti", "kosti", "kostech", "kostmi"}),
       "kost", kFeminine, "kost（軟変化）"},
      {"noc: -ím, -ích, -emi of the same model",
       declined({"noc", "noci", "noci", "noc", "noci", "noci", "nocí"},
                {"noci", "nocí", "nocím", "noci", "noci", "nocích", "nocemi"}),
       "noc", kFeminine, "kost（軟変化）"},
      {"město",
       declined({"město", "města", "městu", "město", "město", "městě", "městem"},
                {"města", "měst", "městům", "města", "města", "městech", "městy"}),
       "měs-to", kNeuter, "město（硬変化）"},
      {"okno: oken",
       declined({"okno", "okna", "oknu", "okno", "okno", "okně", "oknem"},
                {"okna", "oken", "oknům", "okna", "okna", "oknech", "okny"}),
       "ok-no", kNeuter, "město（硬変化）"},
      {"moře",
       declined({"moře", "moře", "moři", "moře", "moře", "moři", "mořem"},
                {"moře", "moří", "mořím", "moře", "moře", "mořích", "moři"}),
       "mo-ře", kNeuter, "moře（軟変化）"},
      {"kuře",
       declined({"kuře", "kuřete", "kuřeti", "kuře", "kuře", "kuřeti", "kuřetem"},
                {"kuřata", "kuřat", "kuřatům", "kuřata", "kuřata", "kuřatech", "kuřaty"}),
       "ku-ře", kNeuter, "kuře（-ete型）"},
      {"hříbě: -ě, -ěte",
       declined({"hříbě", "hříběte", "hříběti", "hříbě", "hříbě", "hříběti", "hříbětem"},
                {"hříbata", "hříbat", "hříbatům", "hříbata", "hříbata", "hříbatech", "hříbaty"}),
       "hří-bě", kNeuter, "kuře（-ete型）"},
      {"stavení",
       declined({"stavení", "stavení", "stavení", "stavení", "stavení", "stavení", "stavením"},
                {"stavení", "stavení", "stavením", "stavení", "stavení", "staveních", "staveními"}),
       "sta-ve-ní", kNeuter, "stavení（-í型）"},
  };
  return cases;
}

const std::vector<ModelCase>& adjective_cases() {
  static const std::vector<ModelCase> cases = {
      {"mladý, the masculine animate table",
       declined({"mladý", "mladého", "mladému", "mladého", "mladý", "mladém", "mladým"},
                {"mladí", "mladých", "mladým", "mladé", "mladí", "mladých", "mladými"}),
       "mla-dý", kNoGender, "mladý（硬変化）"},
      {"mladý, the masculine inanimate table",
       declined({"mladý", "mladého", "mladému", "mladý", "mladý", "mladém", "mladým"},
                {"mladé", "mladých", "mladým", "mladé", "mladé", "mladých", "mladými"}),
       "mla-dý", kNoGender, "mladý（硬変化）"},
      {"mladý, the feminine table",
       declined({"mladá", "mladé", "mladé", "mladou", "mladá", "mladé", "mladou"},
                {"mladé", "mladých", "mladým", "mladé", "mladé", "mladých", "mladými"}),
       "mla-dý", kNoGender, "mladý（硬変化）"},
      {"mladý, the neuter table",
       declined({"mladé", "mladého", "mladému", "mladé", "mladé", "mladém", "mladým"},
                {"mladá", "mladých", "mladým", "mladá", "mladá", "mladých", "mladými"}),
       "mla-dý", kNoGender, "mladý（硬変化）"},
      {"velký: velcí",
       declined({"velký", "velkého", "velkému", "velkého", "velký", "velkém", "velkým"},
                {"velcí", "velkých", "velkým", "velké", "velcí", "velkých", "velkými"}),
       "vel-ký", kNoGender, "mladý（硬変化）"},
      {"český: čeští",
       declined({"český", "českého", "českému", "českého", "český", "českém", "českým"},
                {"čeští", "českých", "českým", "české", "čeští", "českých", "českými"}),
       "čes-ký", kNoGender, "mladý（硬変化）"},
      {"jarní, the masculine table",
       declined({"jarní", "jarního", "jarnímu", "jarního", "jarní", "jarním", "jarním"},
                {"jarní", "jarních", "jarním", "jarní", "jarní", "jarních", "jarními"}),
       "jar-ní", kNoGender, "jarní（軟変化）"},
      {"jarní, the feminine table",
       declined({"jarní", "jarní", "jarní", "jarní", "jarní", "jarní", "jarní"},
                {"jarní", "jarních", "jarním", "jarní", "jarní", "jarních", "jarními"}),
       "jar-ní", kNoGender, "jarní（軟変化）"},
      {"otcův, the masculine table",
       declined({"otcův", "otcova", "otcovu", "otcova", "otcův", "otcově, otcovu", "otcovým"},
                {"otcovi", "otcových", "otcovým", "otcovy", "otcovi", "otcových", "otcovými"}),
       "ot-cův", kNoGender, "otcův（所有形容詞）"},
      {"otcův, the feminine table",
       declined({"otcova", "otcovy", "otcově", "otcovu", "otcova", "otcově", "otcovou"},
                {"otcovy", "otcových", "otcovým", "otcovy", "otcovy", "otcových", "otcovými"}),
       "ot-cův", kNoGender, "otcův（所有形容詞）"},
      {"matčin, the masculine table",
       declined(
           {"matčin", "matčina", "matčinu", "matčina", "matčin", "matčině, matčinu", "matčiným"},
           {"matčini", "matčiných", "matčiným", "matčiny", "matčini", "matčiných", "matčinými"}),
       "mat-čin", kNoGender, "matčin（所有形容詞）"},
      {"matčin, the neuter table",
       declined(
           {"matčino", "matčina", "matčinu", "matčino", "matčino", "matčině, matčinu", "matčiným"},
           {"matčina", "matčiných", "matčiným", "matčina", "matčina", "matčiných", "matčinými"}),
       "mat-čin", kNoGender, "matčin（所有形容詞）"},
  };
  return cases;
}

const std::vector<ModelCase>& verb_cases() {
  static const std::vector<ModelCase> cases = {
      {"nést",
       conjugated({"nesu", "neseš", "nese", "neseme", "nesete", "nesou"}, "nes",
                  "nesl, nesla, neslo"),
       "nést", kNoGender, "nese（e型）"},
      {"číst: četl, a mobile e in the participle",
       conjugated({"čtu", "čteš", "čte", "čteme", "čtete", "čtou"}, "čti", "četl, četla, četlo"),
       "číst", kNoGender, "nese（e型）"},
      {"brát",
       conjugated({"beru", "bereš", "bere", "bereme", "berete", "berou"}, "ber",
                  "bral, brala, bralo"),
       "brát", kNoGender, "bere（e型）"},
      {"mazat: doublets of the first person and the third plural",
       conjugated({"mažu, maži", "mažeš", "maže", "mažeme", "mažete", "mažou, maží"}, "maž",
                  "mazal, mazala, mazalo"),
       "ma-zat", kNoGender, "maže（e型）"},
      {"psát",
       conjugated({"píšu, píši", "píšeš", "píše", "píšeme", "píšete", "píšou, píší"}, "piš",
                  "psal, psala, psalo"),
       "psát", kNoGender, "maže（e型）"},
      {"poslat: pošle",
       conjugated({"pošlu", "pošleš", "pošle", "pošleme", "pošlete", "pošlou"}, "pošli",
                  "poslal, poslala, poslalo"),
       "po-slat", kNoGender, "maže（e型）"},
      {"péct",
       conjugated({"peču", "pečeš", "peče", "pečeme", "pečete", "pečou"}, "peč",
                  "pekl, pekla, peklo"),
       "péct", kNoGender, "peče（e型）"},
      {"umřít",
       conjugated({"umřu", "umřeš", "umře", "umřeme", "umřete", "umřou"}, "umři",
                  "umřel, umřela, umřelo"),
       "umřít", kNoGender, "umře（e型）"},
      {"tisknout: tiskl, tisknul",
       conjugated({"tisknu", "tiskneš", "tiskne", "tiskneme", "tisknete", "tisknou"}, "tiskni",
                  "tiskl, tisknul, tiskla"),
       "tisk-nout", kNoGender, "tiskne（e型）"},
      {"minout",
       conjugated({"minu", "mineš", "mine", "mineme", "minete", "minou"}, "miň",
                  "minul, minula, minulo"),
       "mi-nout", kNoGender, "mine（e型）"},
      {"zapomenout: zapomněl",
       conjugated({"zapomenu", "zapomeneš", "zapomene", "zapomeneme", "zapomenete", "zapomenou"},
                  "zapomeň", "zapomněl, zapomněla, zapomnělo"),
       "za-po-me-nout", kNoGender, "mine（e型）"},
      {"začít",
       conjugated({"začnu", "začneš", "začne", "začneme", "začnete", "začnou"}, "začni",
                  "začal, začala, začalo"),
       "za-čít", kNoGender, "začne（e型）"},
      {"zůstat: zůstane",
       conjugated({"zůstanu", "zůstaneš", "zůstane", "zůstaneme", "zůstanete", "zůstanou"},
                  "zůstaň", "zůstal, zůstala, zůstalo"),
       "zů-stat", kNoGender, "začne（e型）"},
      {"krýt",
       conjugated({"kryju, kryji", "kryješ", "kryje", "kryjeme", "kryjete", "kryjou, kryjí"},
                  "kryj", "kryl, kryla, krylo"),
       "krýt", kNoGender, "kryje（e型）"},
      {"kupovat",
       conjugated(
           {"kupuju, kupuji", "kupuješ", "kupuje", "kupujeme", "kupujete", "kupujou, kupují"},
           "kupuj", "kupoval, kupovala, kupovalo"),
       "ku-po-vat", kNoGender, "kupuje（e型）"},
      {"prosit",
       conjugated({"prosím", "prosíš", "prosí", "prosíme", "prosíte", "prosí"}, "pros",
                  "prosil, prosila, prosilo"),
       "pro-sit", kNoGender, "prosí（í型）"},
      {"patřit",
       conjugated({"patřím", "patříš", "patří", "patříme", "patříte", "patří"}, "patř",
                  "patřil, patřila, patřilo"),
       "pa-třit", kNoGender, "prosí（í型）"},
      {"trpět",
       conjugated({"trpím", "trpíš", "trpí", "trpíme", "trpíte", "trpí"}, "trp",
                  "trpěl, trpěla, trpělo"),
       "tr-pět", kNoGender, "trpí（í型）"},
      {"sázet",
       conjugated({"sázím", "sázíš", "sází", "sázíme", "sázíte", "sázejí"}, "sázej",
                  "sázel, sázela, sázelo"),
       "sá-zet", kNoGender, "sází（í型）"},
      {"házet: the usual form first decides between two models",
       conjugated({"házím", "házíš", "hází", "házíme", "házíte", "házejí, hází"}, "házej",
                  "házel, házela, házelo"),
       "há-zet", kNoGender, "sází（í型）"},
      {"dělat",
       conjugated({"dělám", "děláš", "dělá", "děláme", "děláte", "dělají"}, "dělej",
                  "dělal, dělala, dělalo"),
       "dě-lat", kNoGender, "dělá（á型）"},
      {"smát se: the reflexive pronoun is no form",
       conjugated({"směju se, směji se", "směješ se", "směje se", "smějeme se", "smějete se",
                   "smějou se, smějí se"},
                  "směj se", "smál se, smála se"),
       "smát se", kNoGender, "kryje（e型）"},
  };
  return cases;
}

// Complete tables that fit no model.
const std::vector<ModelCase>& irregular_cases() {
  static const std::vector<ModelCase> cases = {
      {"člověk: lidé in the plural",
       declined({"člověk", "člověka", "člověku, člověkovi", "člověka", "člověče",
                 "člověku, člověkovi", "člověkem"},
                {"lidé", "lidí", "lidem", "lidi", "lidé", "lidech", "lidmi"}),
       "člo-věk", kAnimate, "不規則な変化"},
      {"dítě: děti in the plural",
       declined({"dítě", "dítěte", "dítěti", "dítě", "dítě", "dítěti", "dítětem"},
                {"děti", "dětí", "dětem", "děti", "děti", "dětech", "dětmi"}),
       "dí-tě", kNeuter, "不規則な変化"},
      {"oko: oči in the plural",
       declined({"oko", "oka", "oku", "oko", "oko", "oku", "okem"},
                {"oči", "očí", "očím", "oči", "oči", "očích", "očima"}),
       "oko", kNeuter, "不規則な変化"},
      {"den: dni, a soft form where hrad has none",
       declined({"den", "dne", "dni, dnu", "den", "dni", "dni, dnu", "dnem"},
                {"dny", "dnů, dní", "dnům", "dny", "dny", "dnech", "dny"}),
       "den", kInanimate, "不規則な変化"},
      {"ruka: ruce follows žena in the singular, not in the plural",
       declined({"ruka", "ruky", "ruce", "ruku", "ruko", "ruce", "rukou"},
                {"ruce", "rukou", "rukám", "ruce", "ruce", "rukou, rukách", "rukama"}),
       "ru-ka", kFeminine, "不規則な変化"},
      {"být", conjugated({"jsem", "jsi", "je", "jsme", "jste", "jsou"}, "buď", "byl, byla, bylo"),
       "být", kNoGender, "不規則な変化"},
      {"jíst: jedí, a present not on one stem",
       conjugated({"jím", "jíš", "jí", "jíme", "jíte", "jedí"}, "jez", "jedl, jedla, jedlo"),
       "jíst", kNoGender, "不規則な変化"},
      {"chtít",
       conjugated({"chci", "chceš", "chce", "chceme", "chcete", "chtějí"}, "chtěj",
                  "chtěl, chtěla, chtělo"),
       "chtít", kNoGender, "不規則な変化"},
      {"mít: á型 in the present, but not its infinitive",
       conjugated({"mám", "máš", "má", "máme", "máte", "mají"}, "měj", "měl, měla, mělo"), "mít",
       kNoGender, "不規則な変化"},
  };
  return cases;
}

const TableRows kHrad =
    declined({"hrad", "hradu", "hradu", "hrad", "hrade", "hradě", "hradem"},
             {"hrady", "hradů", "hradům", "hrady", "hrady", "hradech", "hrady"});
const TableRows kNest =
    conjugated({"nesu", "neseš", "nese", "neseme", "nesete", "nesou"}, "nes", "nesl, nesla, neslo");

TableRows with_cell(TableRows rows, size_t row, size_t column, const std::string& text) {
  rows.at(row).at(column) = text;
  return rows;
}

TableRows without_row(TableRows rows, size_t row) {
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
  return rows;
}

// Tables that must name nothing.
const std::vector<ModelCase>& nameless_cases() {
  static const std::vector<ModelCase> cases = {
      {"a table mixed of two models: loď's doublets, half in each order",
       declined({"loď", "lodi, lodě", "lodi", "loď", "lodi", "lodi", "lodí"},
                {"lodi, lodě", "lodí", "lodím", "lodě, lodi", "lodě, lodi", "lodích", "loděmi"}),
       "loď", kFeminine, ""},
      {"a table mixed of two words: hrad's singular, most's plural",
       declined({"hrad", "hradu", "hradu", "hrad", "hrade", "hradě", "hradem"},
                {"mosty", "mostů", "mostům", "mosty", "mosty", "mostech", "mosty"}),
       "hrad", kInanimate, ""},
      {"a table mixed of cases and persons",
       [] {
         TableRows rows = kHrad;
         rows.push_back({"1. osoba", "nesu", "neseme"});
         return rows;
       }(),
       "hrad", kInanimate, ""},
      {"a verb's table with a case in it",
       [] {
         TableRows rows = kNest;
         rows[6] = {"2. pád", "nesu", "neseme"};
         return rows;
       }(),
       "nést", kNoGender, ""},
      {"a case twice", with_cell(kHrad, 7, 0, "6. pád"), "hrad", kInanimate, ""},
      {"a person twice", with_cell(kNest, 3, 0, "1. osoba"), "nést", kNoGender, ""},
      {"an empty cell", with_cell(kHrad, 6, 1, ""), "hrad", kInanimate, ""},
      {"a row missing", without_row(kHrad, 7), "hrad", kInanimate, ""},
      {"the plural missing",
       [] {
         TableRows rows = kHrad;
         for (auto& row : rows) row.resize(2);
         return rows;
       }(),
       "hrad", kInanimate, ""},
      {"muž or soudce, the cells that tell them apart missing",
       with_cell(with_cell(declined({"muž", "muže", "muži", "muže", "muži", "muži", "mužem"},
                                    {"muži", "mužů", "mužům", "muže", "muži", "mužích", "muži"}),
                           1, 1, "…"),
                 5, 1, "…"),
       "muž", kAnimate, ""},
      {"a verb without its participle", with_cell(kNest, 5, 1, ""), "nést", kNoGender, ""},
      {"a verb without its base form", kNest, "", kNoGender, ""},
      {"no number columns",
       [] {
         TableRows rows = kHrad;
         rows[0] = {"pád", "a", "b"};
         return rows;
       }(),
       "hrad", kInanimate, ""},
      {"a gender the program cannot read", kHrad, "hrad", {true, std::nullopt}, ""},
      {"a noun's table and no gender: no kind of word to try", kHrad, "hrad", kNoGender, ""},
      {"a pronoun's table",
       declined({"ten", "toho", "tomu", "toho", "ten", "tom", "tím"},
                {"ti", "těch", "těm", "ty", "ti", "těch", "těmi"}),
       "ten", kNoGender, ""},
      {"an adjective's first cells, no adjective's others",
       declined({"mladý", "mladého", "hrad", "hrad", "hrad", "hrad", "hrad"},
                {"hrady", "hradů", "hradům", "hrady", "hrady", "hradech", "hrady"}),
       "mladý", kNoGender, ""},
      {"a hostile page",
       declined(
           {"$tcl_version", "[exec touch x]", "{unbalanced", "}}{", "back\\slash", "\"", "<b>"},
           {"$tcl_version", "[exec touch x]", "{unbalanced", "}}{", "back\\slash", "\"", "<b>"}),
       "[exec touch x]", kInanimate, ""},
      {"a hostile page of endings alone",
       declined({"ø", "u", "u", "ø", "e", "ě", "em"}, {"y", "ů", "ům", "y", "y", "ech", "y"}),
       "hrad", kInanimate, ""},
      {"a page of one nonsense word",
       declined({"xyz", "xyz", "xyz", "xyz", "xyz", "xyz", "xyz"},
                {"xyz", "xyz", "xyz", "xyz", "xyz", "xyz", "xyz"}),
       "hrad", kNeuter, ""},
      {"a verb's table of nonsense",
       conjugated({"xyz", "xyz", "xyz", "xyz", "xyz", "xyz"}, "xyz", "xyz"), "nést", kNoGender, ""},
      {"a cell of one endless word", with_cell(kHrad, 2, 1, std::string(20000, 'a').append("u")),
       "hrad", kInanimate, ""},
      {"no rows", {}, "hrad", kInanimate, ""},
  };
  return cases;
}

class ModelWordTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelWordTest, NamesTheModelFromTheTable) {
  EXPECT_EQ(named(GetParam()), GetParam().want) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Nouns, ModelWordTest, testing::ValuesIn(noun_cases()));
INSTANTIATE_TEST_SUITE_P(Adjectives, ModelWordTest, testing::ValuesIn(adjective_cases()));
INSTANTIATE_TEST_SUITE_P(Verbs, ModelWordTest, testing::ValuesIn(verb_cases()));
INSTANTIATE_TEST_SUITE_P(Irregular, ModelWordTest, testing::ValuesIn(irregular_cases()));
INSTANTIATE_TEST_SUITE_P(NothingNamed, ModelWordTest, testing::ValuesIn(nameless_cases()));

TEST(ModelWord, EveryModelHasATableOfItsOwn) {
  std::set<std::string> named_models;
  for (const auto* cases : {&noun_cases(), &adjective_cases(), &verb_cases()})
    for (const ModelCase& c : *cases) named_models.insert(c.want);
  for (const grammar::WordModel& m : grammar::kWordModels)
    EXPECT_TRUE(named_models.count(std::string(m.word) + "（" + std::string(m.type) + "）"))
        << m.word;
}

// One cell changed to a form on another stem, or with an ending the model never has,
// and the table no longer names the model: the line never names a model the table
// contradicts.
TEST(ModelWord, NeverNamesAModelThatACellContradicts) {
  for (const auto* cases : {&noun_cases(), &adjective_cases()}) {
    for (const ModelCase& c : *cases) {
      for (size_t row = 1; row <= 7; ++row) {
        for (size_t column = 1; column <= 2; ++column) {
          for (const char* wrong : {"qqq", "hradxq"}) {
            ModelCase changed = c;
            changed.rows = with_cell(c.rows, row, column, wrong);
            EXPECT_NE(named(changed), c.want) << c.name << " row " << row << " column " << column;
          }
        }
      }
    }
  }
  for (const ModelCase& c : verb_cases()) {
    for (size_t row : {1, 2, 3, 5}) {
      for (size_t column : {1, 2}) {
        if (row == 5 && column == 2) continue;  // the participle's plural is not read
        ModelCase changed = c;
        changed.rows = with_cell(c.rows, row, column, "qqq");
        EXPECT_NE(named(changed), c.want) << c.name << " row " << row << " column " << column;
      }
    }
  }
}

TEST(ModelWord, IrregularOnlyOfTheWordsOwnTable) {
  const ModelCase& oko = irregular_cases()[2];
  EXPECT_EQ(named({"", oko.rows, "ucho", kNeuter, ""}), "");
  EXPECT_EQ(named({"", oko.rows, "", kNeuter, ""}), "");
  const ModelCase& byt = irregular_cases()[4];
  EXPECT_EQ(named({"", byt.rows, "jít", kNoGender, ""}), "");
}

TEST(ModelWord, TheAdjectivesTableIsTheOneItFits) {
  const ModelCase& feminine = adjective_cases()[2];
  const ModelWord w =
      model_word(build_model(feminine.rows, "", kCardLimits), feminine.base_form, kNoGender);
  ASSERT_NE(w.model, nullptr);
  EXPECT_EQ(w.declension, &grammar::models::kMlady[2]);
}

TEST(ModelName, GenderAndTypeInParentheses) {
  const ModelWord hrad = model_word(build_model(kHrad, "", kCardLimits), "hrad", kInanimate);
  EXPECT_EQ(model_name(hrad, "男性名詞・不活動体"), "hrad（男性名詞・不活動体・硬変化）");
  EXPECT_EQ(model_text(hrad, "男性名詞・不活動体"), "型：hrad（男性名詞・不活動体・硬変化）");
  EXPECT_EQ(model_text(hrad), "型：hrad（硬変化）");
  EXPECT_EQ(model_text(ModelWord{nullptr, nullptr, true}, "中性名詞"), "型：不規則な変化");
  EXPECT_EQ(model_text(ModelWord{}, "中性名詞"), "");
}

}  // namespace
}  // namespace table
