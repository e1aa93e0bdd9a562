// Feeds arbitrary bytes to the clip document parser (and builds and steps what it accepts),
// to the path-data parser and to the GIF decoder. The first byte picks the target.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/clip/ClipParser.h"
#include "platform/clip/GifDecoder.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/PathParser.h"
#include "platform/clip/SymbolBuilder.h"

namespace {

void document(std::span<const uint8_t> bytes) {
    platform::clip::ClipLimits limits;
    limits.maxBytes = 256 * 1024;
    limits.maxElements = 5000;
    limits.maxInstanceNodes = 5000;
    limits.maxFrames = 200;
    auto doc = platform::clip::ClipParser::parse(bytes, limits);
    if (!doc) {
        return;
    }
    auto builder = std::make_shared<const platform::SymbolBuilder>(doc.value(), nullptr);
    for (size_t i = 0; i < doc.value()->symbols.size(); ++i) {
        (void)builder->buildSymbol(i, platform::clip::Style::initial());
    }
    auto root = builder->buildRoot();
    if (root) {
        for (int frame = 1; frame <= root.value()->totalFrames(); ++frame) {
            root.value()->gotoAndPlay(frame);
            root.value()->advanceTimeline();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            document(rest);
            break;
        case 1:
            (void)platform::clip::PathParser::parse(
                std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), 10000);
            break;
        default: {
            platform::GifLimits limits;
            limits.maxSide = 512;
            limits.maxFrames = 64;
            limits.maxDecodedBytes = 16u << 20;
            (void)platform::GifDecoder::decode(rest, limits);
            break;
        }
    }
    return 0;
}
