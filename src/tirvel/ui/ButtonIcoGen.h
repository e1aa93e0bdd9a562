#pragma once

#include "platform/core/Result.h"
#include "platform/render/BitmapData.h"
#include "src/tirvel/ui/ButtonBaseColOffset.h"

namespace tirvel::ui {

// A darkening button built in code: an icon over a background stretched to fit it, with the
// same margin on both sides. Sizes are design sizes, multiplied by the application's ratio.
class ButtonIcoGen : public ButtonBaseColOffset {
  public:
    // Makes an empty background holder, `fd`, as the first child; create() fills it.
    ButtonIcoGen();

    // The icon pMarge design pixels from the left, centred on the background's height, over
    // pFd stretched (three-slice, middle column) to 2 x pMarge + the icon's width. Fails,
    // leaving the button as it was, when the background cannot be stretched to that width.
    platform::Status create(const platform::BitmapDataPtr& pFd, const platform::BitmapDataPtr& pIco,
                            int pMarge);
};

}  // namespace tirvel::ui
