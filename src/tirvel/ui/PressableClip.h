#pragma once

#include "platform/clip/MovieClip.h"
#include "platform/geom/ColorTransform.h"

namespace platform {
class MouseEvent;
}  // namespace platform

namespace tirvel::ui {

// The press handling the button bases share: an editor clip that takes its pressed look on a
// pointer down and its released look on a pointer up or out. It starts listening to the pointer
// the first time it reaches the stage and keeps those listeners for its whole life.
class PressableClip : public platform::MovieClip {
  public:
    PressableClip();
    ~PressableClip() override;

    virtual void setMouseDown() = 0;
    virtual void setMouseUp() = 0;
    virtual void setMouseOut() = 0;

  protected:
    // The button's own colour transform, reused for every state.
    platform::ColorTransform _colorTransform;

    // Gives the background child `fd`, when the clip has one, the button's colour transform.
    void applyToFd();
    // Offsets red, green and blue of `fd` by the same amount, multipliers left at 1.
    void setFdOffset(double offset);

  private:
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onMouseDown(platform::MouseEvent& event);
    void onMouseUp(platform::MouseEvent& event);
    void onMouseOut(platform::MouseEvent& event);
};

}  // namespace tirvel::ui
