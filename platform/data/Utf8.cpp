#include "platform/data/Utf8.h"

namespace platform {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence that starts at text[i], or 0 when it is ill-formed.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t left = text.size() - i;
    if (byte < 0x80) {
        return 1;
    }
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (byte >= 0xC2 && byte <= 0xDF) {
        return left >= 2 && isContinuation(at(1)) ? 2 : 0;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        if (left < 3 || !isContinuation(at(1)) || !isContinuation(at(2))) {
            return 0;
        }
        // E0 needs a second byte of A0 or more (no overlong forms); ED stops before the surrogates.
        if ((byte == 0xE0 && at(1) < 0xA0) || (byte == 0xED && at(1) > 0x9F)) {
            return 0;
        }
        return 3;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        if (left < 4 || !isContinuation(at(1)) || !isContinuation(at(2)) || !isContinuation(at(3))) {
            return 0;
        }
        if ((byte == 0xF0 && at(1) < 0x90) || (byte == 0xF4 && at(1) > 0x8F)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

}  // namespace

std::size_t Utf8::firstInvalid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII runs are the common case; skip them quickly.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(text, i);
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
