#include "platform/clip/MediaSniffer.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool startsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

bool looksLikeClipDocument(std::span<const uint8_t> bytes) {
    size_t i = 0;
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        i = 3;
    }
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) {
        ++i;
    }
    if (i >= bytes.size() || bytes[i] != '<') {
        return false;
    }
    // The root element must show within the first few kilobytes (after a declaration and comments).
    size_t window = std::min<size_t>(bytes.size() - i, 4096);
    std::string_view head(reinterpret_cast<const char*>(bytes.data() + i), window);
    return head.find("<svg") != std::string_view::npos;
}

}  // namespace

std::string_view mediaKindName(MediaKind kind) {
    switch (kind) {
        case MediaKind::ClipDocument:
            return "clip";
        case MediaKind::AnimatedGif:
            return "gif";
        case MediaKind::Png:
            return "png";
        case MediaKind::Jpeg:
            return "jpeg";
        case MediaKind::Unknown:
            break;
    }
    return "unknown";
}

MediaKind MediaSniffer::sniff(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, kPngSignature)) {
        return MediaKind::Png;
    }
    if (startsWith(bytes, "\xFF\xD8\xFF")) {
        return MediaKind::Jpeg;
    }
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) {
        return MediaKind::AnimatedGif;
    }
    if (looksLikeClipDocument(bytes)) {
        return MediaKind::ClipDocument;
    }
    return MediaKind::Unknown;
}

std::optional<MediaSniffer::PictureSize> MediaSniffer::pictureSize(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, kPngSignature)) {
        // The first chunk must be IHDR: length, type, then width and height.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
            return std::nullopt;
        }
        uint32_t w = be32(bytes.data() + 16), h = be32(bytes.data() + 20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
            return std::nullopt;
        }
        return PictureSize{static_cast<int>(w), static_cast<int>(h)};
    }
    if (startsWith(bytes, "\xFF\xD8")) {
        size_t i = 2;
        while (i + 4 <= bytes.size()) {
            if (bytes[i] != 0xFF) {
                return std::nullopt;
            }
            uint8_t marker = bytes[i + 1];
            if (marker == 0xFF) {
                ++i;  // fill byte
                continue;
            }
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                i += 2;
                continue;
            }
            uint16_t length = be16(bytes.data() + i + 2);
            if (length < 2) {
                return std::nullopt;
            }
            bool frameHeader =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frameHeader) {
                if (i + 9 > bytes.size()) {
                    return std::nullopt;
                }
                int h = be16(bytes.data() + i + 5), w = be16(bytes.data() + i + 7);
                if (w == 0 || h == 0) {
                    return std::nullopt;
                }
                return PictureSize{w, h};
            }
            if (marker == 0xD9 || marker == 0xDA) {
                return std::nullopt;
            }
            i += 2 + length;
        }
    }
    return std::nullopt;
}

}  // namespace platform
