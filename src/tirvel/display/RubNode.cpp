#include "src/tirvel/display/RubNode.h"

namespace tirvel::display {

RubNode::RubNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node)
    : _document(std::move(document)), _node(node) {}

platform::Result<RubNode> RubNode::parse(std::string_view text) {
    if (text.size() > kMaxDocumentBytes) {
        return platform::Result<RubNode>::failure(
            "too-large", "screen map of " + std::to_string(text.size()) + " bytes is over the limit");
    }
    auto document = std::make_shared<pugi::xml_document>();
    // pugixml never reads a DTD; without parse_doctype a DOCTYPE is skipped, not interpreted.
    unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        return platform::Result<RubNode>::failure("corrupt", std::string("screen map: ") +
                                                                 result.description() + " at offset " +
                                                                 std::to_string(result.offset));
    }
    pugi::xml_node root = document->document_element();
    if (!root) {
        return platform::Result<RubNode>::failure("corrupt", "screen map has no root element");
    }
    return RubNode(std::move(document), root);
}

RubNode RubNode::child(const char* name) const {
    pugi::xml_node found = _node.child(name);
    return found ? RubNode(_document, found) : RubNode();
}

std::vector<RubNode> RubNode::rubsWithId(std::string_view id) const {
    std::vector<RubNode> out;
    for (pugi::xml_node rub = _node.child("rub"); rub; rub = rub.next_sibling("rub")) {
        if (id == std::string_view(rub.attribute("id").as_string())) {
            out.emplace_back(_document, rub);
        }
    }
    return out;
}

std::vector<RubNode> RubNode::rubs() const {
    std::vector<RubNode> out;
    for (pugi::xml_node rub = _node.child("rub"); rub; rub = rub.next_sibling("rub")) {
        out.emplace_back(_document, rub);
    }
    return out;
}

}  // namespace tirvel::display
