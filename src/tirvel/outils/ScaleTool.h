#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Result.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"

namespace tirvel::outils {

// Stretches a button background bitmap to any width, by three-slice (the ends keep their drawn
// width, the middle slice is repeated or stretched) or by tiling the whole bitmap. Pixels are
// copied, never blended.
class ScaleTool {
  public:
    ScaleTool() = delete;

    // Pixel snapping of the bitmaps made.
    static inline platform::PixelSnapping pixSnap = platform::PixelSnapping::Auto;
    // Whether the bitmap data made has an alpha channel; also the smoothing of the bitmaps made.
    static inline bool transparent = true;
    // What the new bitmap data is filled with before the copies.
    static inline uint32_t defaulBmpCol = 0;

    // A bitmap w wide (fraction dropped) and as high as pBmp: pBmp's left part up to column
    // mFrom, the slice [mFrom, mTo) repeated (or stretched with scaleM), then the right part
    // from mTo, cut at the right edge. mFrom -1 takes the one column at floor(width / 2).
    // cutLeft and cutRight drop source columns at each edge. Fails when the slice is empty or
    // outside the source, or when w is narrower than the two ends together.
    static platform::Result<platform::BitmapPtr> scale3H(const platform::BitmapData& pBmp, double w = 10,
                                                         double mFrom = -1, double mTo = -1,
                                                         bool scaleM = false, double cutLeft = 0,
                                                         double cutRight = 0);

    // A bitmap w wide and as high as pBmp, made of pBmp repeated from the left, the last copy
    // cut at the right edge.
    static platform::Result<platform::BitmapPtr> scaleH(const platform::BitmapData& pBmp, double w);

  private:
    static platform::Result<platform::BitmapDataPtr> makeData(double w, int h);
    static platform::BitmapPtr makeBitmap(platform::BitmapDataPtr data);
};

}  // namespace tirvel::outils
