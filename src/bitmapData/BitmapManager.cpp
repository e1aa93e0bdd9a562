#include "src/bitmapData/BitmapManager.h"

#include <cmath>
#include <string>

#include "platform/core/TraceLog.h"

namespace bitmapData {
namespace {

using platform::BitmapDataPtr;
using platform::Error;
using platform::Result;

Error refuse(std::string code, std::string message) {
    platform::trace("BitmapManager: " + message);
    return Error{std::move(code), std::move(message)};
}

// One side times the ratio, rounded half up; none when the result cannot be a bitmap side.
Result<int> scaledSide(int side, double ratio) {
    double v = std::floor(side * ratio + 0.5);
    if (!(v >= 1)) {
        return refuse("size", "a scaled bitmap must be at least one pixel each way");
    }
    if (v > platform::ImageLimits{}.maxSide) {
        return refuse("too-large", "a scaled side would be over the limit of " +
                                       std::to_string(platform::ImageLimits{}.maxSide) + " pixels");
    }
    return static_cast<int>(v);
}

}  // namespace

Result<BitmapDataPtr> BitmapManager::scaled(const platform::BitmapData& bmp, double ratio, bool transparent,
                                            bool smoothing) {
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        return refuse("bad-ratio", "a scaling ratio must be a number above 0");
    }
    if (bmp.disposed()) {
        return refuse("disposed", "the source bitmap was disposed");
    }
    auto w = scaledSide(bmp.width(), ratio);
    if (!w) {
        return w.error();
    }
    auto h = scaledSide(bmp.height(), ratio);
    if (!h) {
        return h.error();
    }
    auto made = platform::BitmapData::create(*w, *h, transparent, transparent ? 0x00FFFFFF : 0xFFFFFFFF);
    if (!made) {
        return made.error();
    }
    // Scaled to exactly the rounded size, so each axis has its own factor.
    auto matrix = platform::Matrix::scaling(static_cast<double>(*w) / bmp.width(),
                                            static_cast<double>(*h) / bmp.height());
    made.value()->draw(bmp, matrix, nullptr, smoothing);
    return made;
}

Result<BitmapDataPtr> BitmapManager::reduceBitmapData(const platform::BitmapData& bmp, double ratio,
                                                      bool transparent) {
    return scaled(bmp, ratio, transparent, false);
}

Result<BitmapDataPtr> BitmapManager::resizeBitmapData(const platform::BitmapData& bmp, double ratio,
                                                      bool transparent) {
    return scaled(bmp, ratio, transparent, true);
}

std::vector<double> BitmapManager::resampleSteps(double ratio) {
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        return {};
    }
    if (ratio >= 1) {
        return {ratio};
    }
    std::vector<double> steps;
    double applied = 1;
    while (applied != ratio) {
        if (ratio < applied / 2) {
            steps.push_back(0.5);
            applied /= 2;
        } else {
            steps.push_back(ratio / applied);
            applied = ratio;
        }
    }
    return steps;
}

Result<BitmapDataPtr> BitmapManager::resampleBitmapData(const platform::BitmapData& bmp, double ratio,
                                                        bool transparent) {
    std::vector<double> steps = resampleSteps(ratio);
    if (steps.empty()) {
        return refuse("bad-ratio", "a scaling ratio must be a number above 0");
    }
    // The steps' own rounding could keep a pixel that the ratio itself would not give.
    for (int side : {bmp.width(), bmp.height()}) {
        if (auto s = scaledSide(side, ratio); !s) {
            return s.error();
        }
    }
    const platform::BitmapData* current = &bmp;
    BitmapDataPtr made;
    for (double step : steps) {
        auto next = resizeBitmapData(*current, step, transparent);
        if (!next) {
            return next.error();
        }
        made = std::move(next.value());
        current = made.get();
    }
    return made;
}

}  // namespace bitmapData
