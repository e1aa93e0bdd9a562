#pragma once

#include <cstdint>

#include "src/tirvel/ui/PressableClip.h"

namespace tirvel::ui {

// An editor-drawn button (children `fd`, `tf`) that inverts while pressed: the whole drawing of
// `fd` turns black and its label white, then back to white with a black label. The drawing
// keeps its own transparency.
class ButtonBase : public PressableClip {
  public:
    static constexpr uint32_t PRESSED_FILL = 0x000000;
    static constexpr uint32_t PRESSED_TEXT = 0xFFFFFF;
    static constexpr uint32_t RELEASED_FILL = 0xFFFFFF;
    static constexpr uint32_t RELEASED_TEXT = 0x000000;

    void setMouseDown() override;
    void setMouseUp() override;
    void setMouseOut() override;

  private:
    void paint(uint32_t fill, uint32_t text);
};

}  // namespace tirvel::ui
