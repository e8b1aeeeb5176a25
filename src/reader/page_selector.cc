// Element::select: one CSS compound selector ("div.screen", "a[href]"). The program
// itself searches with find_all and find_all_with_class; the selector serves the
// tests, which state the page model's searches in the notation of the site's markup.
#include <stdexcept>
#include <string>
#include <vector>

#include "reader/page_document.h"
#include "reader/page_walk.h"
#include "text/ascii.h"

namespace reader {
namespace {

using text::ascii_lowered;

// A parsed compound selector: an optional type name, then classes and
// required attributes.
struct CompoundSelector {
  std::string name;  // lower case; empty or "*" for any element
  std::vector<std::string> classes;
  std::vector<std::string> attrs;  // lower case
};

bool is_ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

CompoundSelector parse_selector(std::string_view selector) {
  auto fail = [&](const char* why) -> std::invalid_argument {
    return std::invalid_argument("unsupported selector \"" + std::string(selector) + "\": " + why);
  };
  CompoundSelector out;
  size_t i = 0;
  auto read_ident = [&]() {
    const size_t start = i;
    while (i < selector.size() && is_ident_char(selector[i])) ++i;
    return selector.substr(start, i - start);
  };
  if (i < selector.size() && selector[i] == '*') {
    out.name = "*";
    ++i;
  } else {
    out.name = ascii_lowered(read_ident());
  }
  while (i < selector.size()) {
    const char c = selector[i++];
    if (c == '.') {
      const auto cls = read_ident();
      if (cls.empty()) throw fail("empty class name");
      out.classes.emplace_back(cls);
    } else if (c == '[') {
      const auto attr = read_ident();
      if (attr.empty() || i >= selector.size() || selector[i] != ']') {
        throw fail("only [attribute] presence tests are supported");
      }
      ++i;
      out.attrs.push_back(ascii_lowered(attr));
    } else {
      throw fail("only one compound of name, .class and [attribute] is supported");
    }
  }
  if (out.name.empty() && out.classes.empty() && out.attrs.empty()) throw fail("empty selector");
  return out;
}

}  // namespace

std::vector<Element> Element::select(std::string_view selector) const {
  using Walk = PageDocument::Walk;
  const CompoundSelector compound = parse_selector(selector);
  auto matches = [&](uint32_t i) {
    if (!compound.name.empty() && compound.name != "*" && Walk::name_at(doc_, i) != compound.name)
      return false;
    for (const auto& attr : compound.attrs) {
      if (!Walk::has_attr_at(doc_, i, attr)) return false;
    }
    for (const auto& cls : compound.classes) {
      if (!Walk::has_class_at(doc_, i, cls)) return false;
    }
    return true;
  };
  std::vector<Element> out;
  Walk::for_each_descendant_element(doc_, index_, [&](uint32_t i) {
    if (matches(i)) out.emplace_back(doc_, i);
    return true;
  });
  return out;
}

}  // namespace reader
