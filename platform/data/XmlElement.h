#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace platform {

// How markup is written out.
struct XmlFormat {
    bool indent = false;       // one element a line, two spaces a level
    bool declaration = false;  // an <?xml ...?> line first (documents only)
};

// One element of an XmlDocument: a light handle, valid while its document lives and the element
// stays in it. A handle that names no element (a child that is not there) is invalid: reading it
// gives empty results and changing it does nothing.
//
// Every piece of generated XML is built through these calls, so that names are checked and text
// is escaped when it is written out.
class XmlElement {
  public:
    XmlElement() = default;

    bool valid() const { return _node != nullptr; }
    explicit operator bool() const { return valid(); }
    bool operator==(const XmlElement& other) const { return _node == other._node; }

    std::string name() const;

    bool hasAttribute(std::string_view name) const;
    std::string attribute(std::string_view name, std::string fallback = {}) const;
    std::vector<std::pair<std::string, std::string>> attributes() const;
    // Sets or adds an attribute; false when the name is not an XML name or the value is not text
    // that XML can carry (invalid UTF-8, control characters other than tab and line ends).
    bool setAttribute(std::string_view name, std::string_view value);
    bool removeAttribute(std::string_view name);

    // Child elements: the first with a name, all of them (with a name, or every element when the
    // name is empty), and those whose attribute has the given text.
    XmlElement child(std::string_view name) const;
    std::vector<XmlElement> children(std::string_view name = {}) const;
    XmlElement childWithAttribute(std::string_view name, std::string_view attribute,
                                  std::string_view value) const;
    std::vector<XmlElement> childrenWithAttribute(std::string_view name, std::string_view attribute,
                                                  std::string_view value) const;
    XmlElement parent() const;

    // The text and CDATA directly inside the element, joined and trimmed of white space.
    std::string text() const;
    // Replace the element's text and CDATA by one text node or one CDATA section; false for text
    // that XML cannot carry. Line ends become LF, as a reader would make them.
    bool setText(std::string_view text);
    bool setCdata(std::string_view text);

    // A new child element at the end; invalid when the name is not an XML name.
    XmlElement appendChild(std::string_view name);
    // A deep copy of source (from this document or another) appended as the last child.
    XmlElement appendCopy(const XmlElement& source);
    // Puts a deep copy of source in the place of child, which must be a child of this element.
    XmlElement replaceChild(const XmlElement& child, const XmlElement& source);
    bool removeChild(const XmlElement& child);

    // The element and everything in it as escaped markup.
    std::string toString(XmlFormat format = {}) const;

    // Whether text is an XML name (letters, digits, '_', '-', '.', ':' and non-ASCII letters, not
    // starting with a digit, '-' or '.').
    static bool isName(std::string_view text);
    // Whether XML can carry text: valid UTF-8 without control characters other than tab and line ends.
    static bool isCarriable(std::string_view text);
    // Text with CR LF and lone CR turned into LF.
    static std::string withLineFeeds(std::string_view text);

  private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : _node(node) {}

    pugi::xml_node_struct* _node = nullptr;
};

}  // namespace platform
