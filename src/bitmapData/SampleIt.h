#pragma once

#include "platform/core/Result.h"
#include "platform/display/DisplayObject.h"
#include "platform/render/Bitmap.h"

namespace bitmapData {

// Thumbnails of display objects.
class SampleIt {
  public:
    // A smoothed bitmap of pWidth x pHeight pixels showing the object: drawn from its own origin,
    // unscaled, over its displayed size (or the crop width and height where given, not -1), then
    // scaled to fit. What lies outside that size is lost.
    static platform::Result<platform::BitmapPtr> createSample(const platform::DisplayObject& pToSample,
                                                              int pWidth, int pHeight, double pWCrop = -1,
                                                              double pHCrop = -1);
};

}  // namespace bitmapData
