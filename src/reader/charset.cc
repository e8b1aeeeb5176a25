#include "reader/charset.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <cstring>
#include <memory>

#include "text/ascii.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace reader {

namespace {

// Removes the quotes of an HTTP quoted-string and its backslash escapes.
std::string unquote(std::string_view v) {
  if (v.size() < 2 || v.front() != '"') return std::string(v);
  v = v.substr(1);
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '"') break;
    if (v[i] == '\\' && i + 1 < v.size()) ++i;
    out += v[i];
  }
  return out;
}

// Every byte sequence the source charset cannot map becomes U+FFFD. (Without this,
// single-byte converters substitute U+001A for unassigned bytes.)
void to_unicode_replacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  static const UChar kReplacement = text::kReplacementCodePoint;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

bool names_utf8(const UConverter* cnv) {
  UErrorCode err = U_ZERO_ERROR;
  const char* name = ucnv_getName(cnv, &err);
  return U_SUCCESS(err) && name && std::strcmp(name, "UTF-8") == 0;
}

}  // namespace

std::string charset_from_content_type(std::string_view content_type) {
  // Parameters follow the media type, separated by ';'; a quoted value may hold ';'.
  size_t i = content_type.find(';');
  while (i != std::string_view::npos && i < content_type.size()) {
    ++i;  // past ';'
    size_t start = i;
    bool quoted = false;
    while (i < content_type.size()) {
      char c = content_type[i];
      if (quoted && c == '\\') {
        i += 2;
        continue;
      }
      if (c == '"') quoted = !quoted;
      if (c == ';' && !quoted) break;
      ++i;
    }
    std::string_view param = content_type.substr(start, std::min(i, content_type.size()) - start);
    size_t eq = param.find('=');
    using text::trim_ascii_white_space;
    if (eq != std::string_view::npos &&
        text::equals_ascii_ci(trim_ascii_white_space(param.substr(0, eq)), "charset")) {
      return std::string(
          trim_ascii_white_space(unquote(trim_ascii_white_space(param.substr(eq + 1)))));
    }
  }
  return {};
}

std::string decode_body(std::string_view body, std::string_view charset) {
  charset = text::trim_ascii_white_space(charset);
  if (body.empty()) return {};
  if (charset.empty()) return text::repaired_utf8(body);

  UErrorCode err = U_ZERO_ERROR;
  Converter source(ucnv_open(std::string(charset).c_str(), &err));
  if (U_FAILURE(err) || !source) return text::repaired_utf8(body);  // unknown name
  if (names_utf8(source.get())) return text::repaired_utf8(body);

  err = U_ZERO_ERROR;
  ucnv_setToUCallBack(source.get(), &to_unicode_replacement, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) return text::repaired_utf8(body);
  err = U_ZERO_ERROR;
  Converter target(ucnv_open("UTF-8", &err));
  if (U_FAILURE(err) || !target) return text::repaired_utf8(body);

  // Streams source -> UTF-16 pivot -> UTF-8 into a growing buffer.
  std::string out;
  out.resize(body.size() + body.size() / 2 + 16);
  char* out_pos = out.data();
  const char* in_pos = body.data();
  const char* in_end = body.data() + body.size();
  UChar pivot[4096];
  UChar* pivot_source = pivot;
  UChar* pivot_target = pivot;
  bool reset = true;
  for (;;) {
    err = U_ZERO_ERROR;
    ucnv_convertEx(target.get(), source.get(), &out_pos, out.data() + out.size(), &in_pos, in_end,
                   pivot, &pivot_source, &pivot_target, pivot + 4096, reset, /*flush=*/true, &err);
    reset = false;
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      size_t used = static_cast<size_t>(out_pos - out.data());
      out.resize(out.size() * 2);
      out_pos = out.data() + used;
      continue;
    }
    break;
  }
  if (U_FAILURE(err)) return text::repaired_utf8(body);
  out.resize(static_cast<size_t>(out_pos - out.data()));
  return out;
}

}  // namespace reader
