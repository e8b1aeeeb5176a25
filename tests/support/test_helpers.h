// Small helpers shared by the tests: the test CA, the fixture pages, repeated text, code point
// counts and readable names for the cases of a parameterised test.
#pragma once

#include <unicode/unistr.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace czt_test {

// How much slower the sanitizer build runs the same work: time bounds in tests are
// multiplied by it, so that they catch a hang or a quadratic step, never the build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerSlowdown = 4;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

// The test CA that signs the "good" server certificate: give it to the client as its
// only trusted authority.
inline std::string test_ca_file() { return CZT_CERT_DIR "/ca.pem"; }

// The bytes of tests/data/<name>; "" when the file cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string read_fixture(const std::string& name) {
  return read_file(std::string(CZT_TEST_DATA_DIR) + "/" + name);
}

// What a shell command prints on standard output, without trailing line breaks and
// spaces; "" when it cannot be run.
inline std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// `s` written n times.
inline std::string repeat(std::string_view s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Code points in UTF-8 text, counted by ICU (an ill-formed sequence counts as the
// U+FFFD it reads as).
inline int count_chars(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(
             icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
      .countChar32();
}

// The name of a test case for INSTANTIATE_TEST_SUITE_P, from the case's `name` (or
// `label`) field: characters other than ASCII letters and digits become "_". A case
// of a long table that is told by its text (an `input` or `text` field) is named by
// its place and the text's first ASCII letters and digits ("3_divek_2").
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string out;
    if constexpr (requires { info.param.name; }) {
      out = std::string(info.param.name);
    } else if constexpr (requires { info.param.label; }) {
      out = std::string(info.param.label);
    } else {
      std::string_view text;
      if constexpr (requires { info.param.input; })
        text = info.param.input;
      else
        text = info.param.text;
      out = std::to_string(info.index) + "_";
      for (char c : text.substr(0, 24)) {
        if (std::isalnum(static_cast<unsigned char>(c)))
          out += c;
        else if (out.back() != '_')
          out += '_';
      }
      while (out.back() == '_' && out.find('_') != out.size() - 1) out.pop_back();
      return out;
    }
    for (char& c : out)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out.empty() ? "_" : out;
  }
};

}  // namespace czt_test
