#include "src/bitmapData/SampleIt.h"

#include <cmath>
#include <memory>

#include "platform/core/TraceLog.h"
#include "platform/render/BitmapData.h"

namespace bitmapData {
namespace {

// A source side in whole pixels, or 0 when it cannot be one.
int wholeSide(double v) {
    double rounded = std::round(v);
    if (!(rounded >= 1) || rounded > platform::ImageLimits{}.maxSide) {
        return 0;
    }
    return static_cast<int>(rounded);
}

}  // namespace

platform::Result<platform::BitmapPtr> SampleIt::createSample(const platform::DisplayObject& pToSample,
                                                             int pWidth, int pHeight, double pWCrop,
                                                             double pHCrop) {
    int sourceW = wholeSide(pWCrop != -1 ? pWCrop : pToSample.width());
    int sourceH = wholeSide(pHCrop != -1 ? pHCrop : pToSample.height());
    if (sourceW == 0 || sourceH == 0) {
        platform::trace("SampleIt: nothing to sample: the source is less than one pixel each way");
        return platform::Error{"size", "the sampled object is less than one pixel each way"};
    }
    auto source = platform::BitmapData::create(sourceW, sourceH, true, 0);
    if (!source) {
        return source.error();
    }
    auto sample = platform::BitmapData::create(pWidth, pHeight, true, 0);
    if (!sample) {
        return sample.error();
    }
    source.value()->draw(pToSample);
    auto fit = platform::Matrix::scaling(static_cast<double>(pWidth) / sourceW,
                                         static_cast<double>(pHeight) / sourceH);
    sample.value()->draw(*source.value(), fit, nullptr, true);
    return std::make_shared<platform::Bitmap>(sample.value(), platform::PixelSnapping::Auto, true);
}

}  // namespace bitmapData
