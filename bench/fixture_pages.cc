#include "fixture_pages.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace czt_bench {
namespace {

constexpr std::size_t kWordPageBytes = 70 * 1024;

// A small deterministic generator, so that filler text varies without a seed file.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  uint32_t next(uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  uint32_t state_;
};

constexpr std::array<std::string_view, 48> kWords = {
    "tvar",      "slovo",      "jazyk",     "věta",    "příklad",    "význam",     "pravopis",
    "spisovný",  "hovorový",   "obecná",    "čeština", "skloňování", "časování",   "koncovka",
    "kmen",      "vzor",       "podstatné", "jméno",   "sloveso",    "přídavné",   "rod",
    "mužský",    "ženský",     "střední",   "životný", "neživotný",  "příručka",   "Ústav",
    "pro",       "jazyk",      "český",     "uvádí",   "užívá",      "zpravidla",  "některé",
    "případy",   "tvary",      "kolísají",  "doklady", "korpus",     "výslovnost", "zdvojené",
    "souhláska", "samohláska", "délka",     "krátká",  "psaní",      "textech",
};

std::string sentence(Lcg& rng, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) {
    std::string_view w = kWords[rng.next(kWords.size())];
    if (i == 0) {
      s += w;  // capitalised words are in the list already
    } else {
      s += ' ';
      s += w;
    }
  }
  s += '.';
  return s;
}

std::string head(std::string_view title) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"description\" content=\"Internetová jazyková příručka: pravopis, tvarosloví, "
      "skladba a výslovnost současné češtiny\">\n<title>";
  h += title;
  h += " – Internetová jazyková příručka</title>\n"
       "<link rel=\"stylesheet\" href=\"/css/zaklad.css?v=20\">\n"
       "<link rel=\"stylesheet\" href=\"/css/tisk.css\" media=\"print\">\n"
       "<link rel=\"icon\" href=\"/favicon.ico\">\n<style>\n";
  // Style rules, some of which name tables and cells.
  for (int i = 0; i < 40; ++i) {
    h += "div.screen table.para td.c" + std::to_string(i) +
         " { padding: 2px 6px; border-bottom: 1px solid #ccd; font-size: 0.95em; }\n";
  }
  h += "</style>\n<script>\n"
       "// Renders the print version of the table: <table class=\"para\"><tr><td>1. "
       "pád</td></tr></table>\n"
       "function tiskTabulky(t) {\n  var w = window.open('', 'tisk');\n"
       "  w.document.write('<table><tr><th>pád</th><th>jednotné číslo</th><th>množné "
       "číslo</th></tr>');\n"
       "  for (var i = 0; i < t.rows.length; i++) {\n"
       "    w.document.write('<tr><td>' + t.rows[i].cells[0].innerHTML + '</td></tr>');\n  }\n"
       "  w.document.write('</table>');\n}\n";
  for (int i = 0; i < 60; ++i) {
    h += "var napoveda" + std::to_string(i) + " = \"<td class='c" + std::to_string(i) +
         "'>2. pád & množné číslo</td>\"; if (napoveda" + std::to_string(i) +
         ".length < 3) { tiskTabulky(null); }\n";
  }
  h += "</script>\n<script>window.dataLayer = window.dataLayer || []; "
       "function gtag(){dataLayer.push(arguments);} gtag('js', new Date());</script>\n</head>\n";
  return h;
}

std::string body_top() {
  std::string b =
      "<body>\n<div id=\"hlava\"><a href=\"/\"><img src=\"/img/logo.png\" alt=\"Ústav pro jazyk "
      "český\" width=\"220\" height=\"60\"></a>\n<ul id=\"menu\">\n";
  constexpr std::array<std::string_view, 12> kMenu = {
      "Úvod",          "Pravidla",      "Tvarosloví",           "Skladba",
      "Slovní zásoba", "Výslovnost",    "Psaní velkých písmen", "Interpunkce",
      "Zkratky",       "Přejatá slova", "Jazyková poradna",     "Kontakt"};
  for (size_t i = 0; i < kMenu.size(); ++i) {
    b += "<li><a href=\"/?id=" + std::to_string(700 + i) + "\" title=\"" + std::string(kMenu[i]) +
         "\">";
    b += kMenu[i];
    b += "</a></li>\n";
  }
  b += "</ul></div>\n<table class=\"menu\"><tr>";
  for (size_t i = 0; i < 6; ++i)
    b += "<td><a href=\"/?id=" + std::to_string(800 + i) + "\">" + std::string(kMenu[i]) +
         "</a></td>";
  b += "</tr><tr>";
  for (size_t i = 6; i < 12; ++i)
    b += "<td><a href=\"/?id=" + std::to_string(800 + i) + "\">" + std::string(kMenu[i]) +
         "</a></td>";
  b += "</tr></table>\n";
  b += "<form id=\"hledani\" action=\"/\" method=\"get\">\n<label for=\"slovo\">Hledaný "
       "výraz:</label>\n"
       "<input type=\"text\" id=\"slovo\" name=\"slovo\" value=\"\" size=\"30\" maxlength=\"100\" "
       "autofocus>\n"
       "<select name=\"oblast\">\n";
  for (int i = 0; i < 16; ++i)
    b += "<option value=\"" + std::to_string(i) + "\">oblast " + std::to_string(i) + "</option>\n";
  b += "</select>\n<label><input type=\"checkbox\" name=\"presne\" value=\"1\"> přesná "
       "shoda</label>\n"
       "<label><input type=\"checkbox\" name=\"ascii\" value=\"1\"> bez diakritiky</label>\n"
       "<input type=\"hidden\" name=\"v\" value=\"3\">\n<button "
       "type=\"submit\">Hledat</button>\n</form>\n";
  return b;
}

// The explanation that follows the table: paragraphs with footnote superscripts, links,
// emphasis, lists, a small table of examples (two rows, so never a declension table)
// and the footnotes, until `page` has grown to `target` bytes.
void explanation(std::string& page, std::size_t target, uint32_t seed) {
  Lcg rng(seed);
  page += "<div class=\"vyklad\">\n<h2>Výklad</h2>\n";
  int note = 0;
  while (page.size() + 1200 < target) {
    const uint32_t kind = rng.next(10);
    if (kind < 7) {
      page += "<p>";
      const int sentences = 2 + static_cast<int>(rng.next(4));
      for (int s = 0; s < sentences; ++s) {
        page += sentence(rng, 6 + static_cast<int>(rng.next(10)));
        if (rng.next(3) == 0) {
          ++note;
          page += "<sup><a href=\"#pozn" + std::to_string(note) + "\">" + std::to_string(note) +
                  "</a></sup>";
        }
        if (rng.next(4) == 0)
          page += " V 1. pádě množné číslo zní <i>" + std::string(kWords[rng.next(kWords.size())]) +
                  "</i>,";
        if (rng.next(5) == 0)
          page += " srov. <a href=\"/?id=" + std::to_string(1000 + rng.next(9000)) + "\">" +
                  std::string(kWords[rng.next(kWords.size())]) + "</a>";
        page += ' ';
      }
      page += "</p>\n";
    } else if (kind < 9) {
      page += "<ul class=\"priklady\">\n";
      for (int i = 0; i < 4; ++i)
        page += "<li><b>" + std::string(kWords[rng.next(kWords.size())]) + "</b> – " +
                sentence(rng, 5) + "</li>\n";
      page += "</ul>\n";
    } else {
      page += "<table class=\"priklady\"><tr><th>tvar</th><th>příklad</th></tr><tr><td>" +
              std::string(kWords[rng.next(kWords.size())]) + "</td><td>" + sentence(rng, 6) +
              "</td></tr></table>\n";
    }
  }
  page += "<ol class=\"poznamky\">\n";
  for (int i = 1; i <= note && page.size() < target; ++i)
    page += "<li id=\"pozn" + std::to_string(i) + "\">" + sentence(rng, 5) + "</li>\n";
  page += "</ol>\n</div>\n";
}

std::string footer() {
  return "<div id=\"paticka\"><p>© Ústav pro jazyk český AV ČR, v. v. i. | <a href=\"/?id=900\">O "
         "příručce</a> | "
         "<a href=\"/?id=901\">Kontakt</a> | <a href=\"/?id=902\">Ochrana osobních "
         "údajů</a></p></div>\n"
         "<script src=\"/js/prirucka.js\"></script>\n</body>\n</html>\n";
}

std::string verb_table() {
  return "<table class=\"para\">\n"
         "<tr><th></th><th>jednotné číslo</th><th>množné číslo</th></tr>\n"
         "<tr><td>infinitiv</td><td>nést</td><td>nésti<sup>1</sup></td></tr>\n"
         "<tr><td class=\"c1\">1. osoba</td><td>nesu</td><td>neseme</td></tr>\n"
         "<tr><td class=\"c1\">2. osoba</td><td>neseš</td><td>nesete</td></tr>\n"
         "<tr><td class=\"c1\">3. osoba</td><td>nese</td><td>nesou</td></tr>\n"
         "<tr><td>rozkazovací způsob</td><td>nes</td><td>nesme, neste</td></tr>\n"
         "<tr><td>příčestí činné</td><td>nesl, nesla, neslo</td><td>nesli, nesly, nesla</td></tr>\n"
         "<tr><td>příčestí trpné</td><td>nesen<sup>2</sup>, nesena, neseno</td><td>neseni, neseny, "
         "nesena</td></tr>\n"
         "<tr><td>přechodník přítomný, m.</td><td>nesa</td><td></td></tr>\n"
         "<tr><td>přechodník přítomný, ž. + s.</td><td>nesouc</td><td>nesouce</td></tr>\n"
         "<tr><td>přechodník minulý, m.</td><td>nesl</td><td></td></tr>\n"
         "<tr><td>přechodník minulý, ž. + s.</td><td>neslši</td><td>neslše</td></tr>\n"
         "<tr><td>verbální substantivum</td><td>nesení</td><td></td></tr>\n"
         "</table>\n";
}

std::string noun_table(std::string_view stem) {
  const std::string s(stem);
  return "<table class=\"para\">\n"
         "<tr><th>pád</th><th>jednotné číslo</th><th>množné číslo</th></tr>\n"
         "<tr><td>1. pád</td><td>" +
         s + "a</td><td>" + s +
         "y</td></tr>\n"
         "<tr><td>2. pád</td><td>" +
         s + "y</td><td>" + s +
         "<sup>1</sup></td></tr>\n"
         "<tr><td>3. pád</td><td>" +
         s + "ě</td><td>" + s +
         "ám</td></tr>\n"
         "<tr><td>4. pád</td><td>" +
         s + "u</td><td>" + s +
         "y</td></tr>\n"
         "<tr><td>5. pád</td><td>" +
         s + "o</td><td>" + s +
         "y</td></tr>\n"
         "<tr><td>6. pád</td><td>" +
         s + "ě</td><td>" + s +
         "ách</td></tr>\n"
         "<tr><td>7. pád</td><td>" +
         s + "ou</td><td>" + s +
         "ami</td></tr>\n"
         "</table>\n";
}

// One entry: the heading, the base-form item and the table.
std::string entry(std::string_view heading, std::string_view hyphenated, const std::string& table) {
  std::string e = "<h1>";
  e += heading;
  e += "</h1>\n<p class=\"polozky\">dělení: ";
  e += hyphenated;
  e += "<sup>1</sup>; <span class=\"gram\">rod: ž.</span>; výslovnost: [";
  e += heading;
  e += "]</p>\n";
  e += table;
  return e;
}

std::string word_page(std::string_view word, std::string_view hyphenated, const std::string& table,
                      uint32_t seed) {
  std::string page = head(word);
  page += body_top();
  page += "<div class=\"screen\">\n";
  page += entry(word, hyphenated, table);
  const std::string tail = "</div>\n" + footer();
  explanation(page, kWordPageBytes - tail.size(), seed);
  page += tail;
  return page;
}

}  // namespace

std::string verb_word_page() { return word_page(kVerbWord, "nést", verb_table(), 11); }

std::string noun_word_page() { return word_page(kNounWord, "že-na", noun_table("žen"), 12); }

std::string entry_page() { return word_page("jet", "jet", noun_table("jet"), 13); }

std::string candidate_page() {
  std::string page = head(kCandidateWord);
  page += body_top();
  page +=
      "<div class=\"screen\">\n<p>Zadanému výrazu odpovídá více hesel.</p>\n<div "
      "id=\"dalsiz\">\n<ul>\n";
  constexpr std::array<std::string_view, 6> kSenses = {"jezdit", "proudový letoun", "trysk",
                                                       "jetel",  "tryskáč",         "jet (angl.)"};
  for (size_t i = 0; i < kSenses.size(); ++i) {
    page += "<li><a href=\"/?id=" + std::to_string(101 + i) + "&amp;dotaz=jet\">jet<sup>" +
            std::to_string(i + 1) + "</sup></a> (" + std::string(kSenses[i]) + ")</li>\n";
  }
  page += "</ul>\n";
  page += noun_table("jet");  // inside #dalsiz: never a declension table
  page +=
      "</div>\n<p>Viz též <a href=\"/?id=106&amp;dotaz=jet\">jet<sup>2</sup></a> a "
      "<a href=\"?id=107&amp;dotaz=jet+se\">jet se</a>.</p>\n</div>\n";
  // The long text stands beside the list here, outside div.screen, so that its links
  // are not candidates.
  const std::string tail = footer();
  explanation(page, kWordPageBytes - tail.size(), 14);
  page += tail;
  return page;
}

std::string synthetic_page(std::size_t bytes) {
  std::string page = head("synteticky");
  page += body_top();
  const std::string tail = footer();
  uint32_t section = 0;
  while (page.size() + tail.size() < bytes) {
    ++section;
    page += "<div class=\"screen\">\n";
    if (section % 2 == 0) {
      page += entry(kVerbWord, "nést", verb_table());
    } else {
      page += entry(kNounWord, "že-na", noun_table("žen"));
    }
    explanation(page, page.size() + 20 * 1024, 100 + section);
    page += "</div>\n";
  }
  page += tail;
  return page;
}

}  // namespace czt_bench
