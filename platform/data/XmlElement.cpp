#include "platform/data/XmlElement.h"

#include <pugixml.hpp>

#include "platform/core/TraceLog.h"
#include "platform/data/Utf8.h"

namespace platform {

namespace {

bool isNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isTextNode(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

class StringWriter : public pugi::xml_writer {
  public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// pugixml keeps names and values NUL-terminated, so they are passed through a std::string.
std::string terminated(std::string_view text) {
    return std::string(text);
}

}  // namespace

bool XmlElement::isName(std::string_view text) {
    if (text.empty() || !isNameStart(static_cast<unsigned char>(text.front())) || !Utf8::isValid(text)) {
        return false;
    }
    for (char c : text) {
        if (!isNameChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool XmlElement::isCarriable(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            return false;
        }
    }
    return Utf8::isValid(text);
}

std::string XmlElement::withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

std::string XmlElement::name() const {
    return valid() ? pugi::xml_node(_node).name() : std::string();
}

bool XmlElement::hasAttribute(std::string_view name) const {
    return valid() && pugi::xml_node(_node).attribute(terminated(name).c_str());
}

std::string XmlElement::attribute(std::string_view name, std::string fallback) const {
    if (!valid()) {
        return fallback;
    }
    const pugi::xml_attribute found = pugi::xml_node(_node).attribute(terminated(name).c_str());
    return found ? std::string(found.value()) : fallback;
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
    std::vector<std::pair<std::string, std::string>> list;
    if (valid()) {
        for (const pugi::xml_attribute& each : pugi::xml_node(_node).attributes()) {
            list.emplace_back(each.name(), each.value());
        }
    }
    return list;
}

bool XmlElement::setAttribute(std::string_view name, std::string_view value) {
    if (!valid()) {
        return false;
    }
    if (!isName(name) || !isCarriable(value)) {
        trace("xml: attribute \"" + std::string(name) +
              "\" refused: not a name, or a value XML cannot carry");
        return false;
    }
    pugi::xml_node node(_node);
    const std::string key = terminated(name);
    pugi::xml_attribute found = node.attribute(key.c_str());
    if (!found) {
        found = node.append_attribute(key.c_str());
    }
    return found.set_value(terminated(value).c_str());
}

bool XmlElement::removeAttribute(std::string_view name) {
    return valid() && pugi::xml_node(_node).remove_attribute(terminated(name).c_str());
}

XmlElement XmlElement::child(std::string_view name) const {
    if (!valid()) {
        return {};
    }
    return XmlElement(pugi::xml_node(_node).child(terminated(name).c_str()).internal_object());
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> list;
    if (!valid()) {
        return list;
    }
    for (const pugi::xml_node& each : pugi::xml_node(_node).children()) {
        if (each.type() == pugi::node_element && (name.empty() || name == each.name())) {
            list.push_back(XmlElement(each.internal_object()));
        }
    }
    return list;
}

XmlElement XmlElement::childWithAttribute(std::string_view name, std::string_view attribute,
                                          std::string_view value) const {
    for (const XmlElement& each : children(name)) {
        if (each.hasAttribute(attribute) && each.attribute(attribute) == value) {
            return each;
        }
    }
    return {};
}

std::vector<XmlElement> XmlElement::childrenWithAttribute(std::string_view name, std::string_view attribute,
                                                          std::string_view value) const {
    std::vector<XmlElement> list;
    for (const XmlElement& each : children(name)) {
        if (each.hasAttribute(attribute) && each.attribute(attribute) == value) {
            list.push_back(each);
        }
    }
    return list;
}

XmlElement XmlElement::parent() const {
    if (!valid()) {
        return {};
    }
    const pugi::xml_node up = pugi::xml_node(_node).parent();
    return up.type() == pugi::node_element ? XmlElement(up.internal_object()) : XmlElement();
}

std::string XmlElement::text() const {
    std::string joined;
    if (valid()) {
        for (const pugi::xml_node& each : pugi::xml_node(_node).children()) {
            if (isTextNode(each)) {
                joined += each.value();
            }
        }
    }
    return std::string(trim(joined));
}

bool XmlElement::setText(std::string_view text) {
    if (!valid() || !isCarriable(text)) {
        return false;
    }
    pugi::xml_node node(_node);
    for (pugi::xml_node each = node.first_child(); each;) {
        const pugi::xml_node next = each.next_sibling();
        if (isTextNode(each)) {
            node.remove_child(each);
        }
        each = next;
    }
    return text.empty() || node.append_child(pugi::node_pcdata).set_value(withLineFeeds(text).c_str());
}

bool XmlElement::setCdata(std::string_view text) {
    if (!setText({})) {
        return false;
    }
    if (!isCarriable(text)) {
        return false;
    }
    // A "]]>" inside is split over two sections when written out.
    return pugi::xml_node(_node).append_child(pugi::node_cdata).set_value(withLineFeeds(text).c_str());
}

XmlElement XmlElement::appendChild(std::string_view name) {
    if (!valid()) {
        return {};
    }
    if (!isName(name)) {
        trace("xml: element name \"" + std::string(name) + "\" refused");
        return {};
    }
    return XmlElement(pugi::xml_node(_node).append_child(terminated(name).c_str()).internal_object());
}

XmlElement XmlElement::appendCopy(const XmlElement& source) {
    if (!valid() || !source.valid()) {
        return {};
    }
    return XmlElement(pugi::xml_node(_node).append_copy(pugi::xml_node(source._node)).internal_object());
}

XmlElement XmlElement::replaceChild(const XmlElement& child, const XmlElement& source) {
    if (!valid() || !source.valid() || child.parent() != *this) {
        return {};
    }
    pugi::xml_node node(_node);
    const pugi::xml_node copy =
        node.insert_copy_before(pugi::xml_node(source._node), pugi::xml_node(child._node));
    // The old child goes only once its copy is in, so replacing a child by itself keeps it.
    if (copy) {
        node.remove_child(pugi::xml_node(child._node));
    }
    return XmlElement(copy.internal_object());
}

bool XmlElement::removeChild(const XmlElement& child) {
    return valid() && child.parent() == *this &&
           pugi::xml_node(_node).remove_child(pugi::xml_node(child._node));
}

std::string XmlElement::toString(XmlFormat format) const {
    if (!valid()) {
        return {};
    }
    StringWriter writer;
    pugi::xml_node(_node).print(writer, "  ", format.indent ? pugi::format_indent : pugi::format_raw);
    return std::move(writer.text);
}

}  // namespace platform
