#include "platform/net/HttpHeaders.h"

#include <algorithm>

namespace platform {

bool HttpHeaders::sameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

const std::string* HttpHeaders::find(std::string_view name) const {
    for (const auto& [key, value] : _fields) {
        if (sameName(key, name)) {
            return &value;
        }
    }
    return nullptr;
}

void HttpHeaders::remove(std::string_view name) {
    std::erase_if(_fields, [&](const Field& f) { return sameName(f.first, name); });
}

}  // namespace platform
