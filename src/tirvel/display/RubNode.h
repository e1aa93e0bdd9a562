#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/XmlDocument.h"
#include "platform/data/XmlElement.h"

namespace tirvel::display {

// One element of the screen map as a screen holds it: a tree list (`rubriques`, `surrub`,
// `fond`) or a `rub` element. The node shares ownership of its document, so a screen never
// outlives the map it was built from.
class RubNode {
  public:
    RubNode() = default;
    RubNode(std::shared_ptr<const platform::XmlDocument> document, platform::XmlElement element);

    // Parses a whole document and returns its root element. The map is read as every XML
    // document is: a DOCTYPE is refused and only the predefined entities and numeric references
    // are expanded. A document over the size limit gives "too-large", any other fault "corrupt"
    // with a message that names where it is.
    static platform::Result<RubNode> parse(std::string_view text);
    static constexpr size_t kMaxDocumentBytes = 16 * 1024 * 1024;

    bool empty() const { return !_element; }
    std::string name() const { return _element.name(); }
    // The attribute's text; empty when it is missing.
    std::string attribute(const char* name) const { return _element.attribute(name); }
    bool hasAttribute(const char* name) const { return _element.hasAttribute(name); }

    // The first child element with that name; empty when there is none.
    RubNode child(const char* name) const;
    // The child `rub` elements whose `id` attribute is exactly `id`.
    std::vector<RubNode> rubsWithId(std::string_view id) const;
    std::vector<RubNode> rubs() const;

    // The underlying element, for screens that read their own content elements.
    platform::XmlElement node() const { return _element; }
    const std::shared_ptr<const platform::XmlDocument>& document() const { return _document; }

  private:
    std::vector<RubNode> wrap(const std::vector<platform::XmlElement>& elements) const;

    std::shared_ptr<const platform::XmlDocument> _document;
    platform::XmlElement _element;
};

}  // namespace tirvel::display
