// clippreview: renders a clip document, or one symbol of it, on a chosen frame and at a
// chosen scale, to a PNG file.
//
//   clippreview [--symbol CLASS] [--frame N] [--scale S] [--background RRGGBB] DOC.svg OUT.png
//
// A document is drawn on its declared stage; a symbol on its drawn bounds at that frame. Going
// to a frame runs the frame's actions, so the picture is what the clip shows there.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clip/ClipParser.h"
#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/render/Renderer.h"

namespace {

struct Options {
    std::string symbol;
    int frame = 1;
    double scale = 1;
    uint32_t background = 0xFFFFFF;
    std::string input;
    std::string output;
};

int usage() {
    std::cerr << "usage: clippreview [--symbol CLASS] [--frame N] [--scale S] [--background RRGGBB] DOC.svg "
                 "OUT.png\n";
    return 2;
}

bool parseArguments(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--symbol" && hasValue) {
            options.symbol = argv[++i];
        } else if (arg == "--frame" && hasValue) {
            options.frame = std::atoi(argv[++i]);
        } else if (arg == "--scale" && hasValue) {
            options.scale = std::atof(argv[++i]);
        } else if (arg == "--background" && hasValue) {
            options.background = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16)) & 0xFFFFFF;
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2 || options.frame < 1 || !(options.scale > 0) || options.scale > 64) {
        return false;
    }
    options.input = positional[0];
    options.output = positional[1];
    return true;
}

int fail(const std::string& why) {
    std::cerr << "clippreview: " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;
    Options options;
    if (!parseArguments(argc, argv, options)) {
        return usage();
    }
    std::ifstream in(options.input, std::ios::binary);
    if (!in) {
        return fail("cannot read " + options.input);
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto document = clip::ClipParser::parse(bytes);
    if (!document) {
        return fail(document.error().describe());
    }

    DisplayObjectPtr object;
    Rectangle area;
    Library library;
    if (options.symbol.empty()) {
        if (!document.value()->hasStage()) {
            return fail("the document declares no stage; name a symbol with --symbol");
        }
        auto root = std::make_shared<const SymbolBuilder>(document.value(), nullptr)->buildRoot();
        if (!root) {
            return fail(root.error().describe());
        }
        root.value()->gotoAndStop(options.frame);
        object = root.value();
        area = {0, 0, document.value()->width, document.value()->height};
    } else {
        if (auto status = library.addDocument(document.value()); !status) {
            return fail(status.error().describe());
        }
        auto made = library.create(options.symbol);
        if (!made) {
            return fail(made.error().describe());
        }
        object = made.value();
        if (auto* clip = dynamic_cast<MovieClip*>(object.get())) {
            clip->gotoAndStop(options.frame);
        }
        area = object->getBounds(object.get());
    }
    int width = static_cast<int>(std::ceil(area.width * options.scale));
    int height = static_cast<int>(std::ceil(area.height * options.scale));
    if (width <= 0 || height <= 0) {
        return fail("nothing to draw");
    }
    Matrix matrix = Matrix::scaling(options.scale, options.scale) * Matrix::translation(-area.x, -area.y);
    auto picture = Renderer::renderObject(*object, width, height, matrix, options.background);
    if (!picture) {
        return fail("cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture");
    }
    if (auto status = picture->writePng(options.output); !status) {
        return fail(status.error().describe());
    }
    return 0;
}
