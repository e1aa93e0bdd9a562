/*
 * Parses the bytes of a clip document into an XML tree, checks that tree and builds the model from
 * it, throwing ParseFailure at the first thing it refuses. run sets the order: limits and
 * forbidden markup come first, then the namespace prefix and the id index, and then the content
 * readers, which look ids up and call each other recursively. Nodes and string views point into
 * _xml, so they hold only while the reader lives. The helpers at the end turn attributes into
 * checked values.
 */
#include "platform/clip/ClipReader.h"

#include <cmath>

#include "platform/clip/ClipParser.h"
#include "platform/clip/PaintCost.h"
#include "platform/clip/SvgValues.h"

namespace platform::clip {

const std::set<std::string, std::less<>> ClipReader::kIgnoredElements{"title", "desc", "metadata"};

bool ClipReader::isShapeElement(std::string_view name) {
    return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
           name == "polygon" || name == "path";
}

// The limits are kept by reference, so the object passed in must outlive the reader.
ClipReader::ClipReader(const ClipLimits& limits) : _limits(limits), _doc(std::make_shared<ClipDocument>()) {}

std::shared_ptr<ClipDocument> ClipReader::run(std::span<const uint8_t> bytes) {
    if (bytes.size() > _limits.maxBytes) {
        fail("too-large", "document of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                              std::to_string(_limits.maxBytes));
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The search covers the raw bytes, so either word refuses the document even inside a comment
    // or a CDATA section.
    if (text.find("<!DOCTYPE") != std::string_view::npos || text.find("<!ENTITY") != std::string_view::npos) {
        fail("unsupported", "document type declarations are not allowed");
    }
    // Doctype and processing-instruction nodes are kept in the tree so that checkStructure can see
    // and refuse them. Text of white space alone is kept because a space between two tspans
    // belongs to the text.
    unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                       pugi::parse_wconv_attribute | pugi::parse_pi | pugi::parse_declaration |
                       pugi::parse_doctype | pugi::parse_ws_pcdata;
    pugi::xml_parse_result result =
        _xml.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
    if (!result) {
        fail("malformed",
             std::string("XML error at byte ") + std::to_string(result.offset) + ": " + result.description());
    }
    checkStructure();
    pugi::xml_node root = _xml.document_element();
    readNamespaces(root);
    if (local(root) != "svg" || !isSvg(root)) {
        fail("malformed", "the root element must be svg");
    }
    // Ids are indexed before any content is read because a reference may point to an element
    // further down.
    indexIds();
    readRoot(root);
    // Every symbol is read, also those that nothing uses, so that each class can be created.
    for (pugi::xml_node node : _symbolElements) {
        symbolFor(node, 1);
    }
    // By now _completionOrder holds every symbol, which the size pass needs.
    computeInstanceSizes();
    if (Status bounded = PaintCost::check(*_doc, _limits.maxOverdraw); !bounded) {
        fail(bounded.error().code, bounded.error().message);
    }
    return _doc;
}

void ClipReader::checkStructure() {
    size_t elements = 0;
    int depth = 0;
    pugi::xml_node node = _xml.first_child();
    while (node) {
        if (node.type() == pugi::node_doctype) {
            fail("unsupported", "document type declarations are not allowed");
        }
        if (node.type() == pugi::node_pi) {
            fail("unsupported", "processing instructions are not allowed");
        }
        if (node.type() == pugi::node_element) {
            refuseScripts(node);
            if (++elements > _limits.maxElements) {
                fail("too-large", "more than " + std::to_string(_limits.maxElements) + " elements");
            }
            // The root stands at depth 0 and counts as level 1, so with a limit of 3 an element at
            // depth 3 is refused.
            if (depth + 1 > _limits.maxDepth) {
                fail("too-large", "elements nested deeper than " + std::to_string(_limits.maxDepth));
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until an ancestor has a sibling still to visit; arriving at the document node
        // means that the whole tree was walked.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == _xml) {
                return;
            }
        }
        if (node) {
            node = node.next_sibling();
        }
    }
}

void ClipReader::readNamespaces(pugi::xml_node root) {
    for (pugi::xml_attribute a : root.attributes()) {
        std::string_view name = a.name();
        // With xmlns:rc bound to the format's namespace the prefix becomes "rc:". If the root
        // binds none, the prefix stays empty, so isRc is false and rc gives null throughout.
        if (name.substr(0, 6) == "xmlns:" && a.value() == kClipNamespace) {
            _rcPrefix = std::string(name.substr(6)) + ":";
        }
        if (name == "xmlns" && a.value() != kSvgNamespace) {
            fail("malformed", "the default namespace must be SVG's");
        }
    }
}

std::string_view ClipReader::local(pugi::xml_node node) {
    std::string_view name = node.name();
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// An unprefixed name counts as SVG, which rests on readNamespaces refusing another default
// namespace on the root.
bool ClipReader::isSvg(pugi::xml_node node) {
    return std::string_view(node.name()).find(':') == std::string_view::npos;
}

bool ClipReader::isRc(pugi::xml_node node) const {
    return !_rcPrefix.empty() && std::string_view(node.name()).substr(0, _rcPrefix.size()) == _rcPrefix;
}

std::string ClipReader::where(pugi::xml_node node) const {
    return "<" + std::string(node.name()) + "> at byte " + std::to_string(node.offset_debug());
}

// The name cache compares pointers, not characters, so name must be a string literal or other text
// that keeps its address and content. The entries also assume that _rcPrefix no longer changes. An
// attribute that is present but empty gives an empty string, not null.
const char* ClipReader::rc(pugi::xml_node node, const char* name) const {
    if (_rcPrefix.empty()) {
        return nullptr;
    }
    // The prefixed names are made once per name: this runs for every element.
    auto cached = _rcNames.find(name);
    if (cached == _rcNames.end()) {
        cached = _rcNames.emplace(name, _rcPrefix + name).first;
    }
    pugi::xml_attribute a = node.attribute(cached->second.c_str());
    return a ? a.value() : nullptr;
}

const char* ClipReader::href(pugi::xml_node node) {
    pugi::xml_attribute a = node.attribute("href");
    if (!a) {
        a = node.attribute("xlink:href");
    }
    return a ? a.value() : nullptr;
}

void ClipReader::indexIds() {
    pugi::xml_node root = _xml.document_element();
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element) {
            if (pugi::xml_attribute id = node.attribute("id")) {
                // An empty id is indexed too, so two elements with id="" count as duplicates.
                if (!_ids.emplace(id.value(), node).second) {
                    fail("malformed", "duplicate id \"" + std::string(id.value()) + "\"");
                }
            }
            if (isSvg(node) && local(node) == "symbol") {
                _symbolElements.push_back(node);
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
        }
        if (node) {
            node = node.next_sibling();
        }
    }
}

double ClipReader::number(pugi::xml_node node, const char* name, double fallback) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        // The fallback is returned without the range check, so callers may pass a marker such as
        // -1 for a missing radius.
        return fallback;
    }
    auto v = SvgValues::length(a.value());
    if (!v || std::fabs(*v) > _limits.maxCoordinate) {
        fail("malformed", "bad number in " + std::string(name) + " of " + where(node));
    }
    return *v;
}

double ClipReader::rcNumber(pugi::xml_node node, const char* name, double fallback) {
    const char* text = rc(node, name);
    if (!text) {
        return fallback;
    }
    auto v = SvgValues::number(text);
    if (!v || std::fabs(*v) > _limits.maxCoordinate) {
        fail("malformed", "bad number in rc:" + std::string(name) + " of " + where(node));
    }
    return *v;
}

bool ClipReader::rcFlag(pugi::xml_node node, const char* name) const {
    const char* text = rc(node, name);
    // Other spellings, such as "TRUE" or "yes", count as false, as does a missing attribute.
    return text && (std::string_view(text) == "true" || std::string_view(text) == "1");
}

}  // namespace platform::clip
