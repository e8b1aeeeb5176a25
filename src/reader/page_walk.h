// The searches over a PageDocument's nodes behind the Element handle, shared by the
// files that implement Element (page_document.cc, page_selector.cc) and by nothing
// else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "reader/page_document.h"

namespace reader {

// True when the class attribute's value, split at white space, holds `cls`.
bool class_list_contains(std::string_view class_attr, std::string_view cls);

// The searches over the nodes, for the Element handle.
struct PageDocument::Walk {
  static const Node& node_at(const PageDocument* doc, uint32_t index) { return doc->nodes_[index]; }

  // Calls f(index) for every element in the descendant range of `index`, in order,
  // until f returns false.
  template <typename F>
  static void for_each_descendant_element(const PageDocument* doc, uint32_t index, F&& f) {
    const auto& nodes = doc->nodes_;
    const uint32_t end = nodes[index].end;
    for (uint32_t i = index + 1; i < end; ++i) {
      if (nodes[i].kind == Node::kElement && !f(i)) return;
    }
  }

  static std::optional<std::string_view> find_attr(const PageDocument& doc, const Node& node,
                                                   std::string_view name) {
    for (const Attribute& attribute : doc.attributes(node)) {
      if (doc.view(attribute.name) == name) return doc.view(attribute.value);
    }
    return std::nullopt;
  }

  static bool has_class(const PageDocument& doc, const Node& node, std::string_view cls) {
    const std::optional<std::string_view> class_attr = find_attr(doc, node, "class");
    return class_attr && class_list_contains(*class_attr, cls);
  }

  // The same, for the element at `index`.
  static std::string_view name_at(const PageDocument* doc, uint32_t index) {
    return doc->name(node_at(doc, index));
  }
  static bool has_attr_at(const PageDocument* doc, uint32_t index, std::string_view name) {
    return find_attr(*doc, node_at(doc, index), name).has_value();
  }
  static bool has_class_at(const PageDocument* doc, uint32_t index, std::string_view cls) {
    return has_class(*doc, node_at(doc, index), cls);
  }
};

}  // namespace reader
