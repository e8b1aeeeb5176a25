// A Tcl extension that gives a bare wish script what the program has to have before
// its window: libcurl, libxml2, ICU, SQLite, hunspell, espeak-ng, PulseAudio's client
// library and the C++ runtime loaded, and
// the start-up check's work done (the HTTP client initialised and asked for HTTPS, the HTML parser
// run over a small table). Loaded into the start-up reference script, it shows how
// much of the program's start-up time and memory those libraries account for.
//   load libczt_program_libraries.so Cztlibs
#include <curl/curl.h>
#include <espeak-ng/speak_lib.h>
#include <hunspell/hunspell.h>
#include <libxml/HTMLparser.h>
#include <pulse/context.h>
#include <sqlite3.h>
#include <tcl.h>
#include <unicode/uchar.h>

#include <cstring>
#include <string>

extern "C" int Cztlibs_Init(Tcl_Interp* interp) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("curl_global_init failed", -1));
    return TCL_ERROR;
  }
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  bool https = false;
  for (const char* const* p = info->protocols; p && *p; ++p)
    https = https || std::strcmp(*p, "https") == 0;
  static const char kTable[] = "<table><tr><td>1. pád</td></tr></table>";
  htmlDocPtr doc = htmlReadMemory(kTable, sizeof kTable - 1, nullptr, "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  const bool parsed = doc != nullptr;
  if (doc) xmlFreeDoc(doc);
  // One ICU call, so that the library is loaded as the program loads it.
  const bool icu = u_isspace(0x00A0);
  // SQLite and hunspell loaded as the program links them (both are used only later).
  const bool sqlite = sqlite3_libversion_number() > 0;
  Hunhandle* (*volatile create)(const char*, const char*) = &Hunspell_create;
  const bool hunspell = create != nullptr;
  // espeak-ng and PulseAudio loaded as the program links them (both set up only when a
  // word is first spoken).
  int (*volatile speak_init)(espeak_AUDIO_OUTPUT, int, const char*, int) = &espeak_Initialize;
  pa_context* (*volatile pulse_new)(pa_mainloop_api*, const char*) = &pa_context_new;
  const bool speech = speak_init != nullptr && pulse_new != nullptr;
  const std::string state = std::string(https ? "https" : "no-https") + (parsed ? " parsed" : "") +
                            (icu ? " icu" : "") + (sqlite ? " sqlite" : "") +
                            (hunspell ? " hunspell" : "") + (speech ? " speech" : "");
  Tcl_SetVar2(interp, "czt_libraries", nullptr, state.c_str(), TCL_GLOBAL_ONLY);
  return TCL_OK;
}
