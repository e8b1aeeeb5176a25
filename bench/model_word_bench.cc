// Naming the model a word follows (table::model_word) from a table as the window
// shows it: a verb's table of the window's ten rows, a noun's of eight with the
// gender that leaves six models to try, an adjective's (four models of up to four
// tables each) and an irregular noun's, which tries every model of its gender to
// the end. The table model is built once; only the naming is timed. Target: at most
// 0.05 ms for a 10 × 3 table.
//
//   model_word_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>

#include "table/model_word.h"
#include "table/table_export.h"

namespace {

using grammar::Gender;

const table::TableRows kNest = {
    {"", "jednotné číslo", "množné číslo"},
    {"1. osoba", "nesu", "neseme"},
    {"2. osoba", "neseš", "nesete"},
    {"3. osoba", "nese", "nesou"},
    {"rozkazovací způsob", "nes", "nesme, neste"},
    {"příčestí činné", "nesl, nesla, neslo", "nesli, nesly, nesla"},
    {"příčestí trpné", "nesen, nesena, neseno", "neseni, neseny, nesena"},
    {"přechodník přítomný, m.", "nesa", ""},
    {"přechodník přítomný, ž. + s.", "nesouc", ""},
    {"verbální substantivum", "nesení", ""}};

const table::TableRows kPotok = {{"pád", "jednotné číslo", "množné číslo"},
                                 {"1. pád", "potok", "potoky"},
                                 {"2. pád", "potoka", "potoků"},
                                 {"3. pád", "potoku", "potokům"},
                                 {"4. pád", "potok", "potoky"},
                                 {"5. pád", "potoku", "potoky"},
                                 {"6. pád", "potoku, potoce", "potocích"},
                                 {"7. pád", "potokem", "potoky"}};

const table::TableRows kMlady = {{"pád", "jednotné číslo", "množné číslo"},
                                 {"1. pád", "mladý", "mladí"},
                                 {"2. pád", "mladého", "mladých"},
                                 {"3. pád", "mladému", "mladým"},
                                 {"4. pád", "mladého", "mladé"},
                                 {"5. pád", "mladý", "mladí"},
                                 {"6. pád", "mladém", "mladých"},
                                 {"7. pád", "mladým", "mladými"}};

const table::TableRows kClovek = {{"pád", "jednotné číslo", "množné číslo"},
                                  {"1. pád", "člověk", "lidé"},
                                  {"2. pád", "člověka", "lidí"},
                                  {"3. pád", "člověku, člověkovi", "lidem"},
                                  {"4. pád", "člověka", "lidi"},
                                  {"5. pád", "člověče", "lidé"},
                                  {"6. pád", "člověku, člověkovi", "lidech"},
                                  {"7. pád", "člověkem", "lidmi"}};

void name_model(benchmark::State& state, const table::TableRows& rows, const char* base_form,
                table::PageGender gender, const char* want) {
  const table::Model model = table::build_model(rows, "", table::kCardLimits);
  if (table::model_name(table::model_word(model, base_form, gender)) != want) {
    state.SkipWithError("the table names another model");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(table::model_word(model, base_form, gender));
}

BENCHMARK_CAPTURE(name_model, verb_10x3, kNest, "nést", table::PageGender{}, "nese（e型）")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(name_model, noun_8x3_masculine, kPotok, "po-tok",
                  (table::PageGender{true, Gender::kMasculine}), "hrad（硬変化）")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(name_model, adjective_8x3, kMlady, "mla-dý", table::PageGender{},
                  "mladý（硬変化）")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(name_model, irregular_8x3, kClovek, "člo-věk",
                  (table::PageGender{true, Gender::kMasculineAnimate}), "不規則な変化")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
