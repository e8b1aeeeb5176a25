// The HTML parser's own floor: libxml2 parsing a page with empty SAX callbacks (no
// tree), best of N runs, with the push parser the program uses and with the memory
// parser. Usage: parse_floor <page.html> [runs]
#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void on_start(void*, const xmlChar*, const xmlChar**) {}
void on_end(void*, const xmlChar*) {}
void on_text(void*, const xmlChar*, int) {}

constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                         HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;

double best_ms(const std::string& page, int runs, bool push, htmlSAXHandler& sax) {
  double best = 1e30;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    htmlParserCtxtPtr c;
    if (push) {
      c = htmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
      htmlCtxtUseOptions(c, kOptions);
      htmlParseChunk(c, page.data(), static_cast<int>(page.size()), 1);
    } else {
      c = htmlCreateMemoryParserCtxt(page.data(), static_cast<int>(page.size()));
      std::memcpy(c->sax, &sax, sizeof sax);
      xmlSwitchEncoding(c, XML_CHAR_ENCODING_UTF8);
      htmlCtxtUseOptions(c, kOptions);
      htmlParseDocument(c);
    }
    if (c->myDoc) xmlFreeDoc(c->myDoc);
    htmlFreeParserCtxt(c);
    best = std::min(
        best,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <page.html> [runs]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string page = ss.str();
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = on_start;
  sax.endElement = on_end;
  sax.characters = on_text;
  sax.cdataBlock = on_text;
  sax.ignorableWhitespace = on_text;
  sax.initialized = 1;
  std::printf("push parser:   best %.3f ms\n", best_ms(page, runs, true, sax));
  std::printf("memory parser: best %.3f ms\n", best_ms(page, runs, false, sax));
  return 0;
}
