#include "src/data/VignetteSerie.h"

namespace data {

std::span<const uint8_t> VignetteSerie::bytesOf(std::string_view className) {
    if (!className.starts_with(kClassPrefix)) {
        return {};
    }
    const std::string_view id = className.substr(kClassPrefix.size());
    for (const Entry& entry : entries()) {
        if (id == entry.id) {
            return entry.png;
        }
    }
    return {};
}

}  // namespace data
