#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::clip {

// Hard limits on what one clip document may hold. A document over any of them is refused
// before it can use more memory or time than these figures allow.
struct ClipLimits {
    size_t maxBytes = 8u << 20;
    size_t maxElements = 200000;
    int maxDepth = 64;
    int maxFrames = 5000;
    // Path commands of the whole document, and of one path.
    size_t maxPathCommands = 400000;
    size_t maxPathCommandsPerPath = 100000;
    // Pixels of one embedded picture, and of all of them together.
    int64_t maxImagePixels = 4096 * 4096;
    int64_t maxTotalImagePixels = 64ll << 20;
    // Display objects one instance of a symbol may expand to, nested uses included.
    size_t maxInstanceNodes = 100000;
    // Characters of one text element, and of one attribute value read as numbers.
    size_t maxTextLength = 64 * 1024;
    // Largest coordinate magnitude accepted; beyond it the document is refused.
    double maxCoordinate = 1e7;
    // The area one frame of the document, or one instance of a symbol, may paint, as a multiple
    // of the stage's area (PaintCost): drawing time follows it, whatever the scale.
    double maxOverdraw = 32;
};

}  // namespace platform::clip
