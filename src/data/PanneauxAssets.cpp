#include "src/data/PanneauxAssets.h"

#include <algorithm>

namespace data {

std::span<const uint8_t> PanneauxAssets::bytesOf(std::string_view className) {
    const std::vector<Entry>& table = entries();
    auto found = std::lower_bound(
        table.begin(), table.end(), className,
        [](const Entry& entry, std::string_view name) { return std::string_view(entry.className) < name; });
    if (found == table.end() || found->className != className) {
        return {};
    }
    return found->bytes;
}

std::string PanneauxAssets::signClassName(std::string_view url) {
    return std::string(kSignPrefix) + std::string(url);
}

}  // namespace data
