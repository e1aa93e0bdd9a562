// Clip documents: parse arbitrary bytes, then build every symbol and the main timeline of what
// the parser accepts and walk through its frames.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/clip/ClipParser.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/SymbolBuilder.h"

// Text fields reach fontconfig and Pango, which keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:"
           "libcairo\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The limits of production: what they accept must be safe to build and play.
    auto doc = platform::clip::ClipParser::parse(std::span<const uint8_t>(data, size));
    if (!doc) {
        return 0;
    }
    auto builder = std::make_shared<const platform::SymbolBuilder>(doc.value(), nullptr);
    for (size_t i = 0; i < doc.value()->symbols.size(); ++i) {
        (void)builder->buildSymbol(i, platform::clip::Style::initial());
    }
    if (auto root = builder->buildRoot()) {
        for (int frame = 1; frame <= root.value()->totalFrames(); ++frame) {
            root.value()->gotoAndPlay(frame);
            root.value()->advanceTimeline();
        }
    }
    return 0;
}
