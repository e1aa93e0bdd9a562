#pragma once

#include "src/tirvel/ui/PressableClip.h"

namespace tirvel::ui {

// An editor-drawn button (children `fleche`, `touchZone`, `fd`, `tf`) whose background `fd`
// darkens by 25 levels on each colour channel while it is pressed.
class ButtonBaseColOffset : public PressableClip {
  public:
    static constexpr double PRESSED_OFFSET = -25;

    void setMouseDown() override;
    void setMouseUp() override;
    void setMouseOut() override;
};

}  // namespace tirvel::ui
