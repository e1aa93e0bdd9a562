// Parses the fuzzer's bytes as XML; whatever parses must write out markup that parses to the same
// markup, and survive the element helpers and a deep copy into another document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/TraceLog.h"
#include "platform/data/XmlDocument.h"
#include "platform/data/XmlElement.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;

void exercise(XmlElement element, int depth) {
    if (depth > 8) {
        return;
    }
    (void)element.text();
    for (const auto& [name, value] : element.attributes()) {
        const XmlElement parent = element.parent();
        if (element.attribute(name) != value ||
            (parent.valid() && !parent.childWithAttribute(element.name(), name, value).valid())) {
            std::abort();
        }
    }
    for (const XmlElement& child : element.children()) {
        if (child.parent() != element) {
            std::abort();
        }
        exercise(child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::TraceLog::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Result<XmlDocument> document = XmlDocument::parse(text);
    if (!document.ok()) {
        return 0;
    }
    const std::string markup = document->toString();
    platform::Result<XmlDocument> again = XmlDocument::parse(markup);
    if (!again.ok() || again->toString() != markup) {
        std::abort();
    }
    XmlElement root = document->root();
    exercise(root, 0);

    XmlDocument copy = XmlDocument::create("copy");
    XmlElement grafted = copy.root().appendCopy(root);
    if (!grafted.valid() || grafted.toString() != root.toString()) {
        std::abort();
    }
    // Replacing the copy by the source again, and copying the root into its own first child.
    XmlElement replaced = copy.root().replaceChild(grafted, root);
    if (!replaced.valid() || replaced.toString() != root.toString()) {
        std::abort();
    }
    if (XmlElement first = root.children().empty() ? XmlElement() : root.children().front(); first.valid()) {
        first.appendCopy(root);
    }
    (void)document->toString({true, true});
    return 0;
}
