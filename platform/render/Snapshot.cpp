#include "platform/render/Snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/ImageDecoder.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

int channelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        most = std::max(most, d);
    }
    return most;
}

fs::path outputFolder(const SnapshotOptions& options) {
    return options.outputDir.empty() ? fs::current_path() / "snapshot-output" : fs::path(options.outputDir);
}

// Writes the actual and difference pictures for a failed comparison; returns where they went.
std::string writeFailure(const BitmapData& actual, const BitmapData* expected, const std::string& expectedPng,
                         const SnapshotOptions& options) {
    std::error_code ec;
    fs::path folder = outputFolder(options);
    fs::create_directories(folder, ec);
    std::string stem = fs::path(expectedPng).stem().string();
    fs::path actualPath = folder / (stem + ".actual.png");
    actual.writePng(actualPath.string());
    std::string where = " (actual: " + actualPath.string();
    if (expected && expected->width() == actual.width() && expected->height() == actual.height()) {
        auto diff = BitmapData::create(actual.width(), actual.height(), false, 0xFFFFFFFF);
        if (diff) {
            BitmapData& d = **diff;
            for (int y = 0; y < actual.height(); ++y) {
                for (int x = 0; x < actual.width(); ++x) {
                    uint32_t e = expected->getPixel32(x, y);
                    if (channelDifference(e, actual.getPixel32(x, y)) > options.tolerance) {
                        d.setPixel32(x, y, 0xFFFF0000u);
                    } else {
                        // A faded grey copy of the expected picture, for orientation.
                        uint32_t grey = (((e >> 16) & 0xFF) + ((e >> 8) & 0xFF) + (e & 0xFF)) / 3;
                        uint32_t v = 192 + grey / 4;
                        d.setPixel32(x, y, 0xFF000000u | (v << 16) | (v << 8) | v);
                    }
                }
            }
            fs::path diffPath = folder / (stem + ".diff.png");
            d.writePng(diffPath.string());
            where += ", difference: " + diffPath.string();
        }
    }
    return where + ")";
}

}  // namespace

bool Snapshot::updateRequested() {
    const char* value = std::getenv(UPDATE_VARIABLE);
    return value && *value && std::string(value) != "0";
}

Result<std::shared_ptr<BitmapData>> Snapshot::loadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"not-found", "cannot open " + path};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ImageDecoder::decodePng(bytes);
}

SnapshotResult Snapshot::compare(const BitmapData& actual, const std::string& expectedPng,
                                 const SnapshotOptions& options) {
    SnapshotResult result;
    if (updateRequested()) {
        std::error_code ec;
        fs::create_directories(fs::path(expectedPng).parent_path(), ec);
        Status written = actual.writePng(expectedPng);
        result.ok = written.ok();
        result.updated = written.ok();
        result.message = written.ok() ? "stored " + expectedPng : written.error().describe();
        return result;
    }
    auto expected = loadPng(expectedPng);
    if (!expected) {
        result.message = "no stored picture " + expectedPng + " (" + expected.error().describe() + "); set " +
                         UPDATE_VARIABLE + "=1 to store one" +
                         writeFailure(actual, nullptr, expectedPng, options);
        return result;
    }
    const BitmapData& e = **expected;
    if (e.width() != actual.width() || e.height() != actual.height()) {
        result.message = "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
                         " differs from the stored " + std::to_string(e.width()) + "x" +
                         std::to_string(e.height()) + writeFailure(actual, &e, expectedPng, options);
        return result;
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            int d = channelDifference(e.getPixel32(x, y), actual.getPixel32(x, y));
            result.maxDifference = std::max(result.maxDifference, d);
            if (d > options.tolerance) {
                ++result.differentPixels;
            }
        }
    }
    result.ok = result.differentPixels <= options.maxDifferentPixels;
    if (!result.ok) {
        result.message = std::to_string(result.differentPixels) + " pixels differ from " + expectedPng +
                         " by up to " + std::to_string(result.maxDifference) +
                         writeFailure(actual, &e, expectedPng, options);
    }
    return result;
}

SnapshotResult Snapshot::compareStage(Stage& stage, const std::string& expectedPng,
                                      const SnapshotOptions& options) {
    Renderer renderer;
    renderer.setBackground(options.background);
    renderer.render(stage);
    if (!renderer.image()) {
        SnapshotResult result;
        result.message = "the stage could not be rendered";
        return result;
    }
    return compare(*renderer.image(), expectedPng, options);
}

SnapshotResult Snapshot::compareObject(const DisplayObject& object, int width, int height,
                                       const std::string& expectedPng, const SnapshotOptions& options) {
    auto image = Renderer::renderObject(object, width, height, object.matrix(), options.background);
    if (!image) {
        SnapshotResult result;
        result.message = "bad picture size";
        return result;
    }
    return compare(*image, expectedPng, options);
}

}  // namespace platform
