// SVG path data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/clip/PathParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::clip::PathParser::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                            10000);
    return 0;
}
