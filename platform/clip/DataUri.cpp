#include "platform/clip/DataUri.h"

#include <algorithm>

#include "platform/clip/SvgValues.h"

namespace platform::clip {

namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

Result<std::vector<uint8_t>> DataUri::decodeBase64(std::string_view text, size_t maxBytes) {
    if (text.size() / 4 * 3 > maxBytes + 3) {
        return Error{"too-large", "embedded data over " + std::to_string(maxBytes) + " bytes"};
    }
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = sextet(c);
        if (v < 0 || padding) {
            return Error{"malformed", "bad base64 data"};
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    if (out.size() > maxBytes) {
        return Error{"too-large", "embedded data over " + std::to_string(maxBytes) + " bytes"};
    }
    return out;
}

Result<DataUri::Decoded> DataUri::decode(std::string_view uri, size_t maxBytes) {
    uri = SvgValues::trim(uri);
    if (uri.size() < 5 || !std::equal(uri.begin(), uri.begin() + 5, "data:", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
        return Error{"external-reference", "only embedded data: references are allowed"};
    }
    size_t comma = uri.find(',');
    if (comma == std::string_view::npos) {
        return Error{"malformed", "data: reference without data"};
    }
    std::string_view header = uri.substr(5, comma - 5);
    const std::string_view suffix = ";base64";
    if (header.size() < suffix.size() || header.substr(header.size() - suffix.size()) != suffix) {
        return Error{"malformed", "data: reference must be base64"};
    }
    Decoded decoded;
    decoded.mimeType = std::string(SvgValues::trim(header.substr(0, header.size() - suffix.size())));
    std::transform(decoded.mimeType.begin(), decoded.mimeType.end(), decoded.mimeType.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto bytes = decodeBase64(uri.substr(comma + 1), maxBytes);
    if (!bytes) {
        return bytes.error();
    }
    decoded.bytes = std::move(bytes.value());
    return decoded;
}

}  // namespace platform::clip
