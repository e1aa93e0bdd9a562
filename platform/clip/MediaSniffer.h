#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// What a media file is, read from its first bytes, never from its name.
enum class MediaKind { Unknown, ClipDocument, AnimatedGif, Png, Jpeg };

std::string_view mediaKindName(MediaKind kind);

class MediaSniffer {
  public:
    struct PictureSize {
        int width = 0;
        int height = 0;
    };

    static MediaKind sniff(std::span<const uint8_t> bytes);
    // The pixel size a PNG or JPEG header declares, without decoding the picture.
    static std::optional<PictureSize> pictureSize(std::span<const uint8_t> bytes);
};

}  // namespace platform
