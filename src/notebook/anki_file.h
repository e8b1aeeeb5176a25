// Saved entries as an Anki text file (Anki 2.1.54 and later read its header lines):
//
//   #separator:tab
//   #html:false
//   #deck:<deck>
//   #notetype:Basic
//   <front>\t<back>          one note per entry
//
// The front is the word and, when it differs, its base form (without hyphenation
// marks): "potoka（potok）". The
// back holds the meaning, the gender, which form the word is and the table's rows,
// parted by "／"; a row reads "<first cell>：<other cells, by "、">". Text is put on
// one line: tabs, line breaks and other control characters become spaces, runs of
// spaces one. A field holding a quote, or a front starting with "#", is quoted with
// its quotes doubled, as Anki reads quoted fields. Pure; no toolkit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "notebook/saved_entry.h"

namespace notebook {

// The site's gender words in the learner's language; nothing given, as saved.
using GenderName = std::function<std::string(std::string_view)>;

std::string anki_text(const std::vector<SavedEntry>& entries, std::string_view deck, const GenderName& gender_name = {});

// One note's two fields, each one line, not yet quoted.
std::string anki_front(const SavedEntry& entry);
std::string anki_back(const SavedEntry& entry, const GenderName& gender_name = {});

// A field's text on one line: control characters as spaces, runs of spaces one,
// trimmed.
std::string one_line(std::string_view text);

}  // namespace notebook
