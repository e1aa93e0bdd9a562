// clipframes: renders every frame of a clip document's main timeline, in order, as raw pictures
// on standard output, for an encoder to read (ffmpeg -f rawvideo -pix_fmt bgra).
//
//   clipframes DOC.svg            frames 1 to the document's frame count
//   clipframes --info DOC.svg     prints "WIDTH HEIGHT FRAMES RATE" and renders nothing
//
// Each picture is the declared stage, WIDTH x HEIGHT pixels of 4 bytes (blue, green, red, alpha
// in memory order), rows top to bottom with no padding.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clip/ClipParser.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/render/Renderer.h"

namespace {

int fail(const std::string& why) {
    std::cerr << "clipframes: " << why << "\n";
    return 1;
}

bool writeAll(const uint8_t* data, size_t size) {
    return std::fwrite(data, 1, size, stdout) == size;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;
    bool info = argc == 3 && std::string(argv[1]) == "--info";
    if (argc != 2 && !info) {
        std::cerr << "usage: clipframes [--info] DOC.svg\n";
        return 2;
    }
    std::ifstream in(argv[argc - 1], std::ios::binary);
    if (!in) {
        return fail(std::string("cannot read ") + argv[argc - 1]);
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto document = clip::ClipParser::parse(bytes);
    if (!document) {
        return fail(document.error().describe());
    }
    const clip::ClipDocument& doc = *document.value();
    if (!doc.hasStage()) {
        return fail("the document declares no stage");
    }
    auto root = std::make_shared<const SymbolBuilder>(document.value(), nullptr)->buildRoot();
    if (!root) {
        return fail(root.error().describe());
    }
    int width = static_cast<int>(std::lround(doc.width));
    int height = static_cast<int>(std::lround(doc.height));
    int frames = root.value()->totalFrames();
    if (info) {
        std::printf("%d %d %d %g\n", width, height, frames, doc.frameRate);
        return 0;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (int frame = 1; frame <= frames; ++frame) {
        root.value()->gotoAndStop(frame);
        auto picture = Renderer::renderObject(*root.value(), width, height, Matrix{}, 0x000000);
        if (!picture) {
            return fail("cannot draw frame " + std::to_string(frame));
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* line = picture->pixels() + static_cast<size_t>(y) * picture->stride();
            if (!writeAll(line, row.size())) {
                return fail("the reader closed the output");
            }
        }
    }
    std::fflush(stdout);
    return 0;
}
