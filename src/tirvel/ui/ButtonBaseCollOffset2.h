#pragma once

#include "src/tirvel/ui/PressableClip.h"

namespace tirvel::ui {

// An editor-drawn button (children `ico`, `touchZone`, `fd`, `tf`) whose background `fd`
// darkens by 25 levels on each colour channel while it is pressed. In the handset layout its
// children take no pointer input, so the button itself is the target of every press on it; in
// the tablet layout they keep it, and the pointer leaving a child also releases the look.
class ButtonBaseCollOffset2 : public PressableClip {
  public:
    static constexpr double PRESSED_OFFSET = -25;

    ButtonBaseCollOffset2();

    void setMouseDown() override;
    void setMouseUp() override;
    void setMouseOut() override;
};

}  // namespace tirvel::ui
