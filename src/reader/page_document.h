// PageDocument: one parsed HTML page as a flat element tree.
//
// Built by a lenient HTML parser (libxml2, recover mode, no network). The input
// must already be decoded UTF-8; a charset named inside the markup is ignored,
// and stray bytes that are not UTF-8 (or NUL) are read as U+FFFD. Parsing never
// fails: malformed markup still gives a tree. Comments are left out (a comment
// still separates the text on either side into two text nodes); script and
// style content is kept as text.
//
// Nodes are stored in document (pre-)order, so "all descendants of X" is the
// contiguous range after X, and no search or destructor recurses.
//
// Element and attribute names are lower case; attribute values and text are kept
// as written, with character references decoded.
//
// A page is read in time and memory linear in its size, within limits that real
// pages (about 100 KB, a few thousand nodes, nested a few dozen deep) never come
// near: parsing stops with a PageLimitError past kMaxOpenElements open elements,
// past kMaxDocumentItems nodes and attributes, past kMaxDocumentTextBytes of text,
// names and attribute values, or at a start tag with more than kMaxTagAttributes
// attributes. libxml2 compares each attribute of a tag with all before it and
// searches all open elements for each stray end tag, so only these bounds keep such
// pages linear; the item and text bounds hold a page's tree to about 200 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reader/fetch_error.h"

namespace reader {

inline constexpr size_t kMaxOpenElements = 1000;
inline constexpr size_t kMaxDocumentItems = 1'000'000;
inline constexpr size_t kMaxDocumentTextBytes = size_t{64} << 20;
inline constexpr size_t kMaxTagAttributes = 1000;

// Which bound a page passed.
enum class PageLimit {
  kTooLarge,  // too many nodes, attributes or bytes of text
  kTooDeep,   // elements nested past kMaxOpenElements
};

// A page the reader will not read: the bound it passed, named by detail(); what()
// is the detail's English text.
class PageLimitError : public std::runtime_error {
 public:
  PageLimitError(PageLimit limit, OwnDetail detail)
      : std::runtime_error(detail_text(detail)), limit_(limit), detail_(detail) {}
  PageLimit limit() const { return limit_; }
  const OwnDetail& detail() const { return detail_; }

 private:
  PageLimit limit_;
  OwnDetail detail_;
};

class PageDocument;

// A light handle to one element of a PageDocument. It points at the document
// object itself: valid while that object lives and is not moved.
class Element {
 public:
  Element(const PageDocument* doc, uint32_t index) : doc_(doc), index_(index) {}

  std::string_view name() const;
  // Value of an attribute; empty when it is absent (first one wins on duplicates).
  std::string_view attr(std::string_view name) const;

  // Element text: the text nodes inside, at any depth, in document order, each
  // trimmed of Unicode white space (U+00A0, U+2009, U+202F included), empty ones
  // dropped, the rest joined by `separator`.
  std::string text(std::string_view separator) const;

  // Searches over all descendants (never the element itself), in document order.
  std::vector<Element> find_all(std::string_view name) const;
  // The first `name` element whose class attribute, split at white space, holds `cls`.
  std::optional<Element> find_first_with_class(std::string_view name, std::string_view cls) const;
  // Every `name` element whose class attribute, split at white space, holds `cls`.
  std::vector<Element> find_all_with_class(std::string_view name, std::string_view cls) const;
  std::optional<Element> find_by_id(std::string_view id) const;  // exact, case-sensitive
  // One compound selector: "name.class" or "name[attr]" (attribute present);
  // more classes or attributes may follow, the name may be left out or be "*".
  // Throws std::invalid_argument for anything else (combinators, [attr=value]).
  std::vector<Element> select(std::string_view selector) const;

  // Nearest ancestor (parent upwards; the element itself excluded) with this id.
  std::optional<Element> ancestor_with_id(std::string_view id) const;
  // The element this one stands in (the root for the page's outermost elements);
  // nothing for the root.
  std::optional<Element> parent() const;

  // The attributes in the order written, each name once (the first wins).
  struct Attribute {
    std::string_view name;  // lower case
    std::string_view value;
  };
  std::vector<Attribute> attributes() const;

  // One pass over everything inside the element (never the element itself), in
  // document order: on_element(Element) for each element, on_text(place, text) for
  // each text node, with its text as written and its place in document order (as
  // index() gives an element's; contains() takes it).
  template <typename OnElement, typename OnText>
  void for_each_inside(OnElement&& on_element, OnText&& on_text) const;

  // Whether `other`, or the node at document place `place`, lies inside this element,
  // at any depth (never the element itself).
  bool contains(const Element& other) const;
  bool contains(uint32_t place) const;
  // The nodes of the element, itself and everything inside it: the work of reading it.
  size_t node_count() const;

  uint32_t index() const { return index_; }
  const PageDocument* document() const { return doc_; }
  bool operator==(const Element& o) const { return doc_ == o.doc_ && index_ == o.index_; }

 private:
  const PageDocument* doc_;
  uint32_t index_;
};

class PageDocument {
 public:
  // Parses UTF-8 HTML. Never fails on malformed markup; throws PageLimitError for a
  // page past the limits above, std::bad_alloc when memory runs out.
  static PageDocument parse(std::string_view utf8_html);

  PageDocument(PageDocument&&) noexcept = default;
  PageDocument& operator=(PageDocument&&) noexcept = default;
  PageDocument(const PageDocument&) = delete;
  PageDocument& operator=(const PageDocument&) = delete;

  // The document root: an element-like node with an empty name that holds everything.
  Element root() const { return Element(this, 0); }

 private:
  friend class Element;
  friend class PageBuilder;
  struct Walk;  // the searches over the nodes, in page_walk.h

  // The strings of all nodes (names, texts, attribute names and values) stand in one
  // buffer, so a node is a small record that points into it: a page costs few
  // allocations, and its tree stays compact.
  struct Span {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  struct Node {
    enum Kind : uint8_t { kRoot, kElement, kText } kind;
    uint32_t parent;               // index of the parent; 0 for the root itself
    uint32_t end;                  // one past the last descendant (pre-order range)
    Span name;                     // lower-case element name, empty for text and root
    Span text;                     // text content for text nodes
    uint32_t first_attribute = 0;  // the node's attributes in attributes_
    uint32_t attribute_count = 0;
  };
  struct Attribute {
    Span name;  // lower case
    Span value;
  };

  PageDocument() = default;
  std::string_view name(const Node& node) const { return view(node.name); }
  std::string_view text(const Node& node) const { return view(node.text); }
  // The node's attributes in the order written, each name once (the first wins).
  std::span<const Attribute> attributes(const Node& node) const {
    return std::span<const Attribute>(attributes_)
        .subspan(node.first_attribute, node.attribute_count);
  }
  std::string_view view(Span span) const {
    return std::string_view(strings_).substr(span.offset, span.length);
  }

  std::vector<Node> nodes_;
  std::vector<Attribute> attributes_;
  std::string strings_;
};

template <typename OnElement, typename OnText>
void Element::for_each_inside(OnElement&& on_element, OnText&& on_text) const {
  const std::vector<PageDocument::Node>& nodes = doc_->nodes_;
  const uint32_t end = nodes[index_].end;
  for (uint32_t i = index_ + 1; i < end; ++i) {
    if (nodes[i].kind == PageDocument::Node::kElement)
      on_element(Element(doc_, i));
    else if (nodes[i].kind == PageDocument::Node::kText)
      on_text(i, doc_->text(nodes[i]));
  }
}

}  // namespace reader
