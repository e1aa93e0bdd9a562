#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/data/XmlElement.h"

namespace pugi {
class xml_document;
}

namespace platform {

// What a parse accepts.
struct XmlLimits {
    std::size_t maxBytes = std::size_t{16} << 20;
    int maxDepth = 256;
};

// An XML document over pugixml, read from UTF-8 text or built from a root element.
//
// Reading is strict about what could surprise: a document with a DOCTYPE is refused, so there is
// no DTD processing and no entity beyond the five predefined ones and numeric references (an
// unknown entity such as &nbsp; stays as literal text and is escaped when written out). Text
// must be valid UTF-8 and characters XML does not allow are refused, raw or as references. There
// must be exactly one root element and nothing but white space around it. Documents are bounded
// in size and depth, and repeated attributes are refused.
//
// Errors have the code "xml-parse", "xml-doctype" or "xml-limit" and a message that names the
// line and column (from 1, columns in bytes) and the offset.
class XmlDocument {
  public:
    static Result<XmlDocument> parse(std::string_view text, XmlLimits limits = {});
    // An empty document with a root element; an invalid name gives a root named "root".
    static XmlDocument create(std::string_view rootName);

    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    ~XmlDocument();

    XmlElement root() const;
    std::string toString(XmlFormat format = {}) const;

  private:
    XmlDocument();

    std::unique_ptr<pugi::xml_document> _document;
};

}  // namespace platform
