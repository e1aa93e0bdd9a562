#pragma once

#include <vector>

#include "platform/core/Result.h"
#include "platform/render/BitmapData.h"

namespace bitmapData {

// Scaling of bitmap data by a ratio. Each operation makes new bitmap data of the source's size
// times the ratio (each side rounded), first filled with white, fully transparent when asked,
// and refuses a ratio that is not above 0 and a result smaller than one pixel either way.
class BitmapManager {
  public:
    // Scaled without smoothing: each pixel takes the nearest source pixel.
    static platform::Result<platform::BitmapDataPtr> reduceBitmapData(const platform::BitmapData& bmp,
                                                                      double ratio, bool transparent = true);
    // Scaled with smoothing.
    static platform::Result<platform::BitmapDataPtr> resizeBitmapData(const platform::BitmapData& bmp,
                                                                      double ratio, bool transparent = true);
    // A high-quality reduction: halvings while the ratio left is under a half, then one smoothed
    // step for the rest. Each step rounds its own size, so the result may differ by a pixel from
    // the source's size times the ratio. A ratio of 1 or more is one smoothed step.
    static platform::Result<platform::BitmapDataPtr> resampleBitmapData(const platform::BitmapData& bmp,
                                                                        double ratio,
                                                                        bool transparent = true);

    // The factors resampleBitmapData applies, in order; none for a ratio it refuses.
    static std::vector<double> resampleSteps(double ratio);

  private:
    static platform::Result<platform::BitmapDataPtr> scaled(const platform::BitmapData& bmp, double ratio,
                                                            bool transparent, bool smoothing);
};

}  // namespace bitmapData
