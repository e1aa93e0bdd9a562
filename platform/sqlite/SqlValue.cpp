#include "platform/sqlite/SqlValue.h"

namespace platform {

int64_t SqlValue::toInt() const {
    if (auto* i = std::get_if<int64_t>(&_value)) {
        return *i;
    }
    if (auto* d = std::get_if<double>(&_value)) {
        return static_cast<int64_t>(*d);
    }
    return 0;
}

double SqlValue::toDouble() const {
    if (auto* d = std::get_if<double>(&_value)) {
        return *d;
    }
    if (auto* i = std::get_if<int64_t>(&_value)) {
        return static_cast<double>(*i);
    }
    return 0.0;
}

std::string SqlValue::text() const {
    return std::string(view());
}

Bytes SqlValue::bytes() const {
    std::string_view bytes = view();
    return Bytes(bytes.begin(), bytes.end());
}

Bytes SqlValue::takeBytes() {
    Bytes out;
    if (auto* b = std::get_if<Bytes>(&_value)) {
        out = std::move(*b);
    } else {
        out = bytes();
    }
    _value = std::monostate{};
    return out;
}

std::string_view SqlValue::view() const {
    if (auto* s = std::get_if<std::string>(&_value)) {
        return *s;
    }
    if (auto* b = std::get_if<Bytes>(&_value)) {
        return std::string_view(reinterpret_cast<const char*>(b->data()), b->size());
    }
    return {};
}

}  // namespace platform
