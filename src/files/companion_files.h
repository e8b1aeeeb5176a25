// Where the program finds the files it does not compile in: the Czech spelling
// dictionary, the English-Czech and English-Japanese dictionaries, the toolkit's script library,
// the Unicode data and the speech engine's data. An installed program takes them from the system; a
// program that carries its own (unzipped in a folder of the user's choice) takes them from beside
// its executable. Paths may hold any characters (C:\Users\Jiří\...); as text they are UTF-8.
#pragma once

#include <filesystem>
#include <optional>

namespace files {

// The folder holding cs_CZ.aff and cs_CZ.dic (it may lack them).
std::filesystem::path dictionary_folder();

// The folder holding the dictd dictionaries (freedict-eng-ces.index, .dict.dz, ...;
// it may lack them).
std::filesystem::path meaning_folder();

// The Tcl script library (the folder with init.tcl) the program carries; nothing
// when the toolkit's own installed library is used. Tk's library is its sibling.
std::optional<std::filesystem::path> tcl_library();

// The folder of the Unicode data file the program carries; nothing when the data
// is built into the ICU libraries.
std::optional<std::filesystem::path> icu_data_folder();

// The folder that holds the espeak-ng-data folder the program carries (the speech
// engine's phoneme tables and Czech voice); nothing when espeak-ng's own installed
// data is used.
std::optional<std::filesystem::path> espeak_data_folder();

}  // namespace files
