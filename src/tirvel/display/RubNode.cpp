#include "src/tirvel/display/RubNode.h"

namespace tirvel::display {

RubNode::RubNode(std::shared_ptr<const platform::XmlDocument> document, platform::XmlElement element)
    : _document(std::move(document)), _element(element) {}

platform::Result<RubNode> RubNode::parse(std::string_view text) {
    if (text.size() > kMaxDocumentBytes) {
        return platform::Result<RubNode>::failure(
            "too-large", "screen map of " + std::to_string(text.size()) + " bytes is over the limit");
    }
    platform::XmlLimits limits;
    limits.maxBytes = kMaxDocumentBytes;
    auto parsed = platform::XmlDocument::parse(text, limits);
    if (!parsed) {
        return platform::Result<RubNode>::failure("corrupt", "screen map: " + parsed.error().describe());
    }
    auto document = std::make_shared<const platform::XmlDocument>(std::move(parsed).value());
    platform::XmlElement root = document->root();
    return RubNode(std::move(document), root);
}

RubNode RubNode::child(const char* name) const {
    platform::XmlElement found = _element.child(name);
    return found ? RubNode(_document, found) : RubNode();
}

std::vector<RubNode> RubNode::rubsWithId(std::string_view id) const {
    std::vector<RubNode> out;
    for (const platform::XmlElement& rub : _element.children("rub")) {
        // A missing id reads as empty, as every attribute of the map does.
        if (rub.attribute("id") == id) {
            out.emplace_back(_document, rub);
        }
    }
    return out;
}

std::vector<RubNode> RubNode::rubs() const {
    return wrap(_element.children("rub"));
}

std::vector<RubNode> RubNode::wrap(const std::vector<platform::XmlElement>& elements) const {
    std::vector<RubNode> out;
    out.reserve(elements.size());
    for (const platform::XmlElement& each : elements) {
        out.emplace_back(_document, each);
    }
    return out;
}

}  // namespace tirvel::display
