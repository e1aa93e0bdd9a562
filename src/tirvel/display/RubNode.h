#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace tirvel::display {

// One element of the screen map as a screen holds it: a tree list (`rubriques`, `surrub`,
// `fond`) or a `rub` element. The node shares ownership of its document, so a screen never
// outlives the map it was built from.
class RubNode {
  public:
    RubNode() = default;
    RubNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node);

    // Parses a whole document and returns its root element. Only the predefined entities and
    // numeric references are expanded; a document over the size limit is refused.
    static platform::Result<RubNode> parse(std::string_view text);
    static constexpr size_t kMaxDocumentBytes = 16 * 1024 * 1024;

    bool empty() const { return !_node; }
    std::string name() const { return _node.name(); }
    // The attribute's text; empty when it is missing.
    std::string attribute(const char* name) const { return _node.attribute(name).as_string(); }
    bool hasAttribute(const char* name) const { return static_cast<bool>(_node.attribute(name)); }

    // The first child element with that name; empty when there is none.
    RubNode child(const char* name) const;
    // The child `rub` elements whose `id` attribute is exactly `id`.
    std::vector<RubNode> rubsWithId(std::string_view id) const;
    std::vector<RubNode> rubs() const;

    // The underlying element, for screens that read their own content elements.
    pugi::xml_node node() const { return _node; }
    const std::shared_ptr<const pugi::xml_document>& document() const { return _document; }

  private:
    std::shared_ptr<const pugi::xml_document> _document;
    pugi::xml_node _node;
};

}  // namespace tirvel::display
