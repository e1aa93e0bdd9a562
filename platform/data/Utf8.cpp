#include "platform/data/Utf8.h"

namespace platform {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8::Decoded Utf8::decode(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t left = text.size() - at;
    auto next = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    auto sequence = [&](std::size_t length, unsigned char leadBits) -> Decoded {
        if (left < length) {
            return {};
        }
        auto code = static_cast<char32_t>(byte & leadBits);
        for (std::size_t k = 1; k < length; ++k) {
            if (!isContinuation(next(k))) {
                return {};
            }
            code = (code << 6) | (next(k) & 0x3F);
        }
        return {code, length};
    };
    if (byte < 0x80) {
        return {byte, 1};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return sequence(2, 0x1F);
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        // E0 needs a second byte of A0 or more (no overlong forms); ED stops before the surrogates.
        if (left >= 2 && ((byte == 0xE0 && next(1) < 0xA0) || (byte == 0xED && next(1) > 0x9F))) {
            return {};
        }
        return sequence(3, 0x0F);
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        // F0 needs a second byte of 90 or more (no overlong forms); F4 stops at U+10FFFF.
        if (left >= 2 && ((byte == 0xF0 && next(1) < 0x90) || (byte == 0xF4 && next(1) > 0x8F))) {
            return {};
        }
        return sequence(4, 0x07);
    }
    return {};
}

std::size_t Utf8::firstInvalid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII runs are the common case; skip them quickly.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = decode(text, i).length;
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return text.size();
}

bool Utf8::isValid(std::string_view text) {
    return firstInvalid(text) == text.size();
}

}  // namespace platform
