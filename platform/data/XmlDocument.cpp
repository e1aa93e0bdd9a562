#include "platform/data/XmlDocument.h"

#include <optional>
#include <pugixml.hpp>
#include <unordered_set>
#include <vector>

#include "platform/core/TraceLog.h"
#include "platform/data/Utf8.h"

namespace platform {

namespace {

// Attribute lists longer than this are checked for repeats through a hash set.
constexpr std::size_t kAttributeSetFrom = 8;

Error errorAt(std::string code, std::string_view text, std::size_t offset, const std::string& what) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return Error{std::move(code), "line " + std::to_string(line) + ", column " +
                                      std::to_string(offset - lineStart + 1) + " (offset " +
                                      std::to_string(offset) + "): " + what};
}

bool allowedCodePoint(unsigned long code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The code point of a well-formed numeric reference at text[at] ("&#...;"), or nothing.
std::optional<unsigned long> numericReference(std::string_view text, std::size_t at) {
    std::size_t i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex) {
        ++i;
    }
    unsigned long code = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] != ';'; ++i, ++digits) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        // Anything past the last code point stays past it.
        code = std::min(code * (hex ? 16 : 10) + static_cast<unsigned long>(digit), 0x110000ul);
    }
    if (digits == 0 || i == text.size()) {
        return std::nullopt;
    }
    return code;
}

// Checks the raw text before pugixml sees it, where offsets are still known: UTF-8, characters
// XML does not allow (raw, or as references outside CDATA and comments), and DOCTYPE.
std::optional<Error> scan(std::string_view text) {
    if (const std::size_t bad = Utf8::firstInvalid(text); bad != text.size()) {
        return errorAt("xml-parse", text, bad, "invalid UTF-8");
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            return errorAt("xml-parse", text, k, "a control character XML does not allow");
        }
    }
    std::size_t i = 0;
    auto skipTo = [&](std::string_view end) {
        const std::size_t found = text.find(end, i);
        i = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<![CDATA[")) {
            skipTo("]]>");
            continue;
        }
        if (rest.starts_with("<!--")) {
            skipTo("-->");
            continue;
        }
        if (rest.starts_with("<!DOCTYPE") || rest.starts_with("<!doctype")) {
            return errorAt("xml-doctype", text, i, "documents with a DOCTYPE are refused");
        }
        if (rest.starts_with("&#")) {
            if (auto code = numericReference(text, i); code && !allowedCodePoint(*code)) {
                return errorAt("xml-parse", text, i,
                               "a character reference to a character XML does not allow");
            }
        }
        ++i;
    }
    return std::nullopt;
}

// Where a node starts in the text; pugixml gives the offset of an element's name, after its '<'.
std::size_t offsetOf(const pugi::xml_node& node) {
    std::ptrdiff_t offset = node.offset_debug();
    if (node.type() == pugi::node_element && offset > 0) {
        --offset;
    }
    return offset < 0 ? 0 : static_cast<std::size_t>(offset);
}

// Text that came through references the scan above could not place (pugixml reads some malformed
// markup leniently, such as '<' inside an attribute value) is checked again once parsed.
bool carriesOnlyXmlText(const pugi::xml_node& node) {
    if (!XmlElement::isCarriable(node.name()) || !XmlElement::isCarriable(node.value())) {
        return false;
    }
    for (const pugi::xml_attribute& each : node.attributes()) {
        if (!XmlElement::isCarriable(each.name()) || !XmlElement::isCarriable(each.value())) {
            return false;
        }
    }
    return true;
}

bool hasRepeatedAttribute(const pugi::xml_node& element) {
    std::vector<std::string_view> names;
    for (const pugi::xml_attribute& each : element.attributes()) {
        names.emplace_back(each.name());
    }
    if (names.size() < kAttributeSetFrom) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (std::size_t j = i + 1; j < names.size(); ++j) {
                if (names[i] == names[j]) {
                    return true;
                }
            }
        }
        return false;
    }
    std::unordered_set<std::string_view> seen;
    for (std::string_view name : names) {
        if (!seen.insert(name).second) {
            return true;
        }
    }
    return false;
}

// Checks the parsed tree: one root element with only white space around it, no DOCTYPE, depth,
// attributes and the characters of every name and value. The walk is iterative, so a deep document cannot
// exhaust the stack here.
std::optional<Error> checkTree(const pugi::xml_document& document, std::string_view text,
                               const XmlLimits& limits) {
    int roots = 0;
    for (const pugi::xml_node& top : document.children()) {
        if (top.type() == pugi::node_doctype) {
            return errorAt("xml-doctype", text, offsetOf(top), "documents with a DOCTYPE are refused");
        }
        if (top.type() == pugi::node_element && ++roots > 1) {
            return errorAt("xml-parse", text, offsetOf(top), "a second root element");
        }
        if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata) {
            for (const char* c = top.value(); *c != '\0'; ++c) {
                if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') {
                    return errorAt("xml-parse", text, offsetOf(top), "text outside the root element");
                }
            }
        }
    }
    if (roots == 0) {
        return errorAt("xml-parse", text, text.size(), "no root element");
    }
    pugi::xml_node node = document.first_child();
    int depth = 0;
    while (node) {
        if (!carriesOnlyXmlText(node)) {
            return errorAt("xml-parse", text, offsetOf(node), "a character XML does not allow");
        }
        if (node.type() == pugi::node_element) {
            if (depth >= limits.maxDepth) {
                return errorAt("xml-limit", text, offsetOf(node),
                               "elements nest deeper than " + std::to_string(limits.maxDepth) + " levels");
            }
            if (hasRepeatedAttribute(node)) {
                return errorAt("xml-parse", text, offsetOf(node), "an attribute is repeated");
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node.type() == pugi::node_document) {
                return std::nullopt;
            }
        }
        node = node.next_sibling();
    }
    return std::nullopt;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// Makes the parsed tree what a second reading of its markup would give: text that references
// made blank (white space written as references) goes, as blank text does, and a CR given as a
// reference becomes LF, as a raw one does. Without this, writing out and reading back would
// change the document.
void tidy(pugi::xml_document& document) {
    std::vector<pugi::xml_node> blank;
    for (pugi::xml_node node = document.first_child(); node;) {
        if (node.type() == pugi::node_pcdata && isBlank(node.value())) {
            blank.push_back(node);
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
                   std::string_view(node.value()).find('\r') != std::string_view::npos) {
            node.set_value(XmlElement::withLineFeeds(node.value()).c_str());
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node.type() != pugi::node_document) {
            node = node.parent();
        }
        node = node.type() == pugi::node_document ? pugi::xml_node() : node.next_sibling();
    }
    for (pugi::xml_node& node : blank) {
        node.parent().remove_child(node);
    }
}

class StringWriter : public pugi::xml_writer {
  public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

}  // namespace

XmlDocument::XmlDocument() : _document(std::make_unique<pugi::xml_document>()) {}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept = default;
XmlDocument::~XmlDocument() = default;

Result<XmlDocument> XmlDocument::parse(std::string_view text, XmlLimits limits) {
    auto refuse = [](Error error) {
        trace("xml: cannot parse: " + error.describe());
        return Result<XmlDocument>(std::move(error));
    };
    if (text.size() > limits.maxBytes) {
        return refuse(Error{"xml-limit", "a document of " + std::to_string(text.size()) +
                                             " bytes, more than " + std::to_string(limits.maxBytes)});
    }
    if (auto error = scan(text)) {
        return refuse(std::move(*error));
    }
    XmlDocument document;
    // The fragment mode keeps text outside the root, so that it can be refused; DOCTYPE is kept
    // as a node only to be refused.
    const unsigned options = pugi::parse_default | pugi::parse_fragment | pugi::parse_doctype;
    const pugi::xml_parse_result parsed =
        document._document->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        return refuse(
            errorAt("xml-parse", text, static_cast<std::size_t>(parsed.offset), parsed.description()));
    }
    if (auto error = checkTree(*document._document, text, limits)) {
        return refuse(std::move(*error));
    }
    tidy(*document._document);
    return document;
}

XmlDocument XmlDocument::create(std::string_view rootName) {
    XmlDocument document;
    const std::string name = XmlElement::isName(rootName) ? std::string(rootName) : std::string("root");
    document._document->append_child(name.c_str());
    return document;
}

XmlElement XmlDocument::root() const {
    return XmlElement(_document->document_element().internal_object());
}

std::string XmlDocument::toString(XmlFormat format) const {
    StringWriter writer;
    unsigned flags = format.indent ? pugi::format_indent : pugi::format_raw;
    if (!format.declaration) {
        flags |= pugi::format_no_declaration;
    }
    _document->save(writer, "  ", flags, pugi::encoding_utf8);
    return std::move(writer.text);
}

}  // namespace platform
