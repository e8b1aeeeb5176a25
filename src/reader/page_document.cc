// PageDocument built from libxml2's HTML parser through SAX callbacks.
//
// libxml2's own DOM builder gives up on documents nested deeper than a fixed
// limit; building our own flat pre-order vector from the SAX events avoids it.
// The parser keeps its open-element stack on the heap, and nothing here
// recurses, so the nesting depth of a page costs memory only, never stack.
#include "reader/page_document.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>

#include "reader/page_prescan.h"
#include "reader/page_walk.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace reader {

namespace {

using text::ascii_lower;
using text::ascii_lowered;
using text::equals_ascii_ci;

constexpr uint32_t kRootIndex = 0;

}  // namespace

// Receives libxml2's SAX events and appends nodes in document order.
class PageBuilder {
  using Node = PageDocument::Node;
  using Span = PageDocument::Span;

 public:
  explicit PageBuilder(size_t input_size) {
    // Typical pages hold one node per 20 to 30 bytes of markup; reserving up
    // front saves repeated moves of the whole vector while it grows.
    doc_.nodes_.reserve(input_size / 24 + 16);
    // Texts, names and values are about as long as the markup they come from
    // (character references only shorten it).
    doc_.strings_.reserve(std::min(input_size, kMaxDocumentTextBytes) + 64);
    open_.reserve(64);
    doc_.nodes_.push_back(Node{Node::kRoot, kRootIndex, 0, {}, {}});
    open_.push_back(kRootIndex);
  }

  PageDocument finish() {
    const uint32_t size = static_cast<uint32_t>(doc_.nodes_.size());
    for (uint32_t index : open_) doc_.nodes_[index].end = size;
    open_.clear();
    return std::move(doc_);
  }

  void start_element(const xmlChar* name, const xmlChar** atts) {
    // The root is open_[0]; the elements of the page follow it.
    if (open_.size() > kMaxOpenElements) {
      return stop(PageLimit::kTooDeep,
                  {DetailCode::kNestedDeeperThan, static_cast<long>(kMaxOpenElements)});
    }
    const std::string_view element_name = as_view(name);
    size_t count = 0;
    if (atts != nullptr) {
      while (atts[count * 2] != nullptr) ++count;
    }
    if (!take(1 + count, element_name.size())) return;
    Node node{Node::kElement, open_.back(), 0, store_lowered(element_name), {}};
    node.first_attribute = static_cast<uint32_t>(doc_.attributes_.size());
    // libxml2 has already dropped repeated attributes (keeping the first).
    for (size_t i = 0; i < count; ++i) {
      const std::string_view attr_name = as_view(atts[2 * i]);
      const std::string_view value = as_view(atts[2 * i + 1]);
      if (!take(0, attr_name.size() + value.size())) return;
      doc_.attributes_.push_back({store_lowered(attr_name), store(value)});
    }
    node.attribute_count = static_cast<uint32_t>(count);
    open_.push_back(append(node));
  }

  void end_element(const xmlChar* name) {
    // libxml2 balances its events; should it ever not, close up to the matching
    // open element, or ignore an end tag that matches none.
    const std::string_view closing = as_view(name);
    size_t depth = open_.size();
    while (depth > 1 && !equals_ascii_ci(closing, doc_.name(doc_.nodes_[open_[depth - 1]])))
      --depth;
    if (depth <= 1) return;
    const uint32_t size = static_cast<uint32_t>(doc_.nodes_.size());
    while (open_.size() >= depth) {
      doc_.nodes_[open_.back()].end = size;
      open_.pop_back();
    }
  }

  void characters(const xmlChar* chars, int len) {
    if (len <= 0) return;
    const std::string_view piece(reinterpret_cast<const char*>(chars), static_cast<size_t>(len));
    if (!take(0, piece.size())) return;
    auto& nodes = doc_.nodes_;
    // Consecutive callbacks inside the same element form one text node, unless a
    // comment stood between them (as in a DOM, it ends the text node).
    const bool split = split_text_;
    split_text_ = false;
    if (!split && nodes.size() > 1 && nodes.back().kind == Node::kText &&
        nodes.back().parent == open_.back()) {
      extend(nodes.back().text, piece);
      return;
    }
    if (!take(1, 0)) return;
    const uint32_t index = append(Node{Node::kText, open_.back(), 0, {}, store(piece)});
    nodes[index].end = index + 1;
  }

  // Comments and processing instructions are left out of the tree.
  void skipped_node() { split_text_ = true; }

  static void on_start_element(void* ctx, const xmlChar* name, const xmlChar** atts) {
    guarded(ctx, [&](PageBuilder& b) { b.start_element(name, atts); });
  }
  static void on_end_element(void* ctx, const xmlChar* name) {
    guarded(ctx, [&](PageBuilder& b) { b.end_element(name); });
  }
  static void on_characters(void* ctx, const xmlChar* chars, int len) {
    guarded(ctx, [&](PageBuilder& b) { b.characters(chars, len); });
  }

  static void on_comment(void* ctx, const xmlChar*) {
    static_cast<PageBuilder*>(ctx)->skipped_node();
  }
  static void on_processing_instruction(void* ctx, const xmlChar*, const xmlChar*) {
    static_cast<PageBuilder*>(ctx)->skipped_node();
  }

  // Set when a callback could not allocate; rethrown after the parser is freed.
  bool out_of_memory = false;
  // Set when the page passed one of the reader's limits; thrown after the parser is freed.
  std::optional<PageLimitError> limit;
  htmlParserCtxtPtr parser = nullptr;

 private:
  static std::string_view as_view(const xmlChar* s) {
    return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
  }

  // Counts `items` more nodes and attributes and `bytes` more text against the
  // document's bounds; false (and the parse stopped) past either.
  bool take(size_t items, size_t bytes) {
    items_ += items;
    text_bytes_ += bytes;
    if (items_ > kMaxDocumentItems) {
      stop(PageLimit::kTooLarge,
           {DetailCode::kMoreItemsThan, static_cast<long>(kMaxDocumentItems)});
      return false;
    }
    if (text_bytes_ > kMaxDocumentTextBytes) {
      stop(PageLimit::kTooLarge,
           {DetailCode::kMoreTextThan, static_cast<long>(kMaxDocumentTextBytes >> 20)});
      return false;
    }
    return true;
  }

  void stop(PageLimit which, OwnDetail detail) {
    if (!limit) limit.emplace(which, detail);
    if (parser != nullptr) xmlStopParser(parser);
  }

  // Exceptions must not cross libxml2's C frames: note the failure and stop the parser.
  template <typename F>
  static void guarded(void* ctx, F&& f) {
    auto* builder = static_cast<PageBuilder*>(ctx);
    if (builder->out_of_memory || builder->limit) return;
    try {
      f(*builder);
    } catch (...) {
      builder->out_of_memory = true;
      if (builder->parser != nullptr) xmlStopParser(builder->parser);
    }
  }

  uint32_t append(const Node& node) {
    if (doc_.nodes_.size() >= std::numeric_limits<uint32_t>::max() - 1) throw std::bad_alloc();
    doc_.nodes_.push_back(node);
    return static_cast<uint32_t>(doc_.nodes_.size() - 1);
  }

  // The buffer's offsets are 32-bit: the text bound keeps it far below 4 GB.
  static_assert(kMaxDocumentTextBytes < (size_t{1} << 31));
  // A 10 MB page has about 400,000 nodes, all touched by every search.
  static_assert(sizeof(Node) <= 40);

  Span store(std::string_view s) {
    const Span span{static_cast<uint32_t>(doc_.strings_.size()), static_cast<uint32_t>(s.size())};
    doc_.strings_.append(s);
    return span;
  }

  Span store_lowered(std::string_view s) {
    const Span span = store(s);
    for (size_t i = span.offset; i < doc_.strings_.size(); ++i)
      doc_.strings_[i] = ascii_lower(doc_.strings_[i]);
    return span;
  }

  // Appends `piece` to the text in `span`. The text being extended is the last one
  // stored (nothing else is stored between two pieces of one text node), so it grows
  // in place; should that ever not hold, it moves to the end first.
  void extend(Span& span, std::string_view piece) {
    if (span.offset + span.length != doc_.strings_.size()) {
      const std::string moved(doc_.view(span));
      span = store(moved);
    }
    doc_.strings_.append(piece);
    span.length += static_cast<uint32_t>(piece.size());
  }

  PageDocument doc_;
  std::vector<uint32_t> open_;  // indices of the open elements, root first
  bool split_text_ = false;
  size_t items_ = 0;       // nodes and attributes so far
  size_t text_bytes_ = 0;  // bytes of text, names and attribute values so far
};

PageDocument PageDocument::parse(std::string_view utf8_html) {
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;

  // libxml2 switches a whole document to Latin-1 at the first byte that is not
  // valid UTF-8, and treats a NUL byte as the end of the input. Replacing such
  // bytes with U+FFFD keeps the rest of the page readable.
  std::string cleaned;
  if (text::repair_utf8(utf8_html, cleaned, text::NulBytes::kReplace)) utf8_html = cleaned;
  // A byte-order mark is not content.
  if (utf8_html.substr(0, 3) == "\xEF\xBB\xBF") utf8_html.remove_prefix(3);
  if (has_crowded_start_tag(utf8_html, kMaxTagAttributes)) {
    throw PageLimitError(PageLimit::kTooLarge,
                         {DetailCode::kCrowdedTag, static_cast<long>(kMaxTagAttributes)});
  }

  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof(sax));
  sax.startElement = &PageBuilder::on_start_element;
  sax.endElement = &PageBuilder::on_end_element;
  sax.characters = &PageBuilder::on_characters;
  sax.cdataBlock = &PageBuilder::on_characters;           // script and style content
  sax.ignorableWhitespace = &PageBuilder::on_characters;  // keep the page's text as written
  sax.comment = &PageBuilder::on_comment;
  sax.processingInstruction = &PageBuilder::on_processing_instruction;
  sax.initialized = 1;  // SAX1 callbacks, as the HTML parser uses

  PageBuilder builder(utf8_html.size());
  htmlParserCtxtPtr ctxt =
      htmlCreatePushParserCtxt(&sax, &builder, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
  if (ctxt == nullptr) throw std::bad_alloc();
  builder.parser = ctxt;
  // IGNORE_ENC: the text is already UTF-8, so a <meta charset> must not switch the decoder.
  htmlCtxtUseOptions(ctxt, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                               HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);

  // htmlParseChunk takes an int length; feed very large input in pieces.
  constexpr size_t kMaxChunk = size_t{1} << 30;
  size_t offset = 0;
  do {
    const size_t n = std::min(kMaxChunk, utf8_html.size() - offset);
    const bool last = offset + n == utf8_html.size();
    htmlParseChunk(ctxt, utf8_html.data() + offset, static_cast<int>(n), last ? 1 : 0);
    offset += n;
  } while (offset < utf8_html.size() && !builder.out_of_memory && !builder.limit);

  // htmlFreeParserCtxt frees libxml2's copy of the handler and any DOM (none here).
  if (ctxt->myDoc != nullptr) xmlFreeDoc(ctxt->myDoc);
  htmlFreeParserCtxt(ctxt);
  if (builder.out_of_memory) throw std::bad_alloc();
  if (builder.limit) throw *builder.limit;
  return builder.finish();
}

// ---- Element ----

namespace {

// Calls f(word) for each run of non-space characters until f returns false.
template <typename F>
void for_each_space_separated(std::string_view s, F&& f) {
  size_t word_start = std::string_view::npos;
  const bool whole = text::for_each_code_point(s, [&](UChar32 c, size_t begin, size_t) {
    const bool space = c >= 0 && text::is_white_space(c);
    if (space && word_start != std::string_view::npos) {
      if (!f(s.substr(word_start, begin - word_start))) return false;
      word_start = std::string_view::npos;
    } else if (!space && word_start == std::string_view::npos) {
      word_start = begin;
    }
    return true;
  });
  if (whole && word_start != std::string_view::npos) f(s.substr(word_start));
}

}  // namespace

bool class_list_contains(std::string_view class_attr, std::string_view cls) {
  if (cls.empty()) return false;
  bool found = false;
  for_each_space_separated(class_attr, [&](std::string_view word) {
    if (word == cls) found = true;
    return !found;
  });
  return found;
}

std::string_view Element::name() const {
  return doc_->name(PageDocument::Walk::node_at(doc_, index_));
}

std::string_view Element::attr(std::string_view name) const {
  return PageDocument::Walk::find_attr(*doc_, PageDocument::Walk::node_at(doc_, index_), name)
      .value_or(std::string_view());
}

std::string Element::text(std::string_view separator) const {
  std::string out;
  bool first = true;
  for_each_inside([](const Element&) {},
                  [&](uint32_t, std::string_view text) {
                    const std::string_view piece = text::trim_white_space(text);
                    if (piece.empty()) return;
                    if (!first) out.append(separator);
                    out.append(piece);
                    first = false;
                  });
  return out;
}

std::vector<Element> Element::find_all(std::string_view name) const {
  const std::string wanted = ascii_lowered(name);
  std::vector<Element> out;
  PageDocument::Walk::for_each_descendant_element(doc_, index_, [&](uint32_t i) {
    if (doc_->name(PageDocument::Walk::node_at(doc_, i)) == wanted) out.emplace_back(doc_, i);
    return true;
  });
  return out;
}

std::optional<Element> Element::find_first_with_class(std::string_view name,
                                                      std::string_view cls) const {
  const std::string wanted = ascii_lowered(name);
  std::optional<Element> found;
  PageDocument::Walk::for_each_descendant_element(doc_, index_, [&](uint32_t i) {
    const PageDocument::Node& node = PageDocument::Walk::node_at(doc_, i);
    if (doc_->name(node) == wanted && PageDocument::Walk::has_class(*doc_, node, cls))
      found.emplace(doc_, i);
    return !found;
  });
  return found;
}

std::vector<Element> Element::find_all_with_class(std::string_view name,
                                                  std::string_view cls) const {
  const std::string wanted = ascii_lowered(name);
  std::vector<Element> out;
  PageDocument::Walk::for_each_descendant_element(doc_, index_, [&](uint32_t i) {
    const PageDocument::Node& node = PageDocument::Walk::node_at(doc_, i);
    if (doc_->name(node) == wanted && PageDocument::Walk::has_class(*doc_, node, cls))
      out.emplace_back(doc_, i);
    return true;
  });
  return out;
}

bool Element::contains(const Element& other) const {
  return doc_ == other.doc_ && contains(other.index_);
}

bool Element::contains(uint32_t place) const {
  return index_ < place && place < PageDocument::Walk::node_at(doc_, index_).end;
}

size_t Element::node_count() const {
  return PageDocument::Walk::node_at(doc_, index_).end - index_;
}

std::optional<Element> Element::find_by_id(std::string_view id) const {
  std::optional<Element> found;
  PageDocument::Walk::for_each_descendant_element(doc_, index_, [&](uint32_t i) {
    if (PageDocument::Walk::find_attr(*doc_, PageDocument::Walk::node_at(doc_, i), "id") == id)
      found.emplace(doc_, i);
    return !found;
  });
  return found;
}

std::optional<Element> Element::parent() const {
  if (index_ == kRootIndex) return std::nullopt;
  return Element(doc_, PageDocument::Walk::node_at(doc_, index_).parent);
}

std::vector<Element::Attribute> Element::attributes() const {
  std::vector<Attribute> out;
  for (const PageDocument::Attribute& attribute :
       doc_->attributes(PageDocument::Walk::node_at(doc_, index_)))
    out.push_back({doc_->view(attribute.name), doc_->view(attribute.value)});
  return out;
}

std::optional<Element> Element::ancestor_with_id(std::string_view id) const {
  uint32_t i = index_;
  while (i != kRootIndex) {
    i = PageDocument::Walk::node_at(doc_, i).parent;
    if (PageDocument::Walk::find_attr(*doc_, PageDocument::Walk::node_at(doc_, i), "id") == id)
      return Element(doc_, i);
  }
  return std::nullopt;
}

}  // namespace reader
