#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/render/BitmapData.h"

namespace platform {

enum class PixelSnapping { Never, Always, Auto };

// Shows a BitmapData, which other Bitmaps may show too. Not interactive: a hit on a bitmap
// goes to its nearest interactive ancestor.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, PixelSnapping snapping = PixelSnapping::Auto,
                    bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return _data; }
    void setBitmapData(std::shared_ptr<BitmapData> data);

    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool on);
    // Always: drawn on whole device pixels. Auto: only when neither rotated, skewed nor scaled.
    PixelSnapping pixelSnapping() const { return _snapping; }
    void setPixelSnapping(PixelSnapping snapping);

    bool isInteractive() const override { return false; }
    Rectangle contentBounds() const override;
    void drawContent(RenderContext& context) const override;

  private:
    std::shared_ptr<BitmapData> _data;
    PixelSnapping _snapping;
    bool _smoothing;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
