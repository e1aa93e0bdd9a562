#include <algorithm>

#include "platform/clip/ClipReader.h"

namespace platform::clip {

void ClipReader::computeInstanceSizes() {
    std::vector<size_t> depthOf(_doc->symbols.size(), 0);
    auto measure = [&](const std::vector<Node>& nodes, size_t& count, size_t& depth) {
        struct Item {
            const Node* node;
            size_t level;
        };
        std::vector<Item> stack;
        for (const Node& n : nodes) {
            stack.push_back({&n, 1});
        }
        while (!stack.empty()) {
            Item item = stack.back();
            stack.pop_back();
            size_t level = item.level;
            if (item.node->kind == Node::Kind::Use) {
                count += _doc->symbols[item.node->symbol].instanceNodes;
                level += depthOf[item.node->symbol];
            } else {
                count += 1;
            }
            depth = std::max(depth, level);
            if (count > _limits.maxInstanceNodes) {
                return;
            }
            for (const Node& c : item.node->children) {
                stack.push_back({&c, item.level + 1});
            }
        }
    };
    auto check = [&](Symbol& symbol, size_t index, bool store) {
        size_t count = 1, depth = 0;
        measure(symbol.children, count, depth);
        if (count > _limits.maxInstanceNodes) {
            fail("too-large", "symbol \"" + symbol.id + "\" expands to more than " +
                                  std::to_string(_limits.maxInstanceNodes) + " display objects");
        }
        if (depth > static_cast<size_t>(_limits.maxDepth)) {
            fail("too-large", "symbol \"" + symbol.id + "\" nests deeper than " +
                                  std::to_string(_limits.maxDepth) + " levels");
        }
        symbol.instanceNodes = count;
        if (store) {
            depthOf[index] = depth;
        }
    };
    for (size_t index : _completionOrder) {
        check(_doc->symbols[index], index, true);
    }
    check(_doc->root, 0, false);
}

}  // namespace platform::clip
