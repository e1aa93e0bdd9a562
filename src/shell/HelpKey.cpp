#include "src/shell/HelpKey.h"

#include "platform/data/Value.h"

namespace shell {

std::string HelpKey::fromPath(const platform::Value& path) {
    if (!path.isArray() || path.size() == 0) {
        return {};
    }
    std::string key = path.at(0).asString();
    if (key == kLessons) {
        return key;
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        key += "_" + path.at(i).asString();
    }
    return key;
}

}  // namespace shell
