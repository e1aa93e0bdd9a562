#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "platform/input/TransformGestureEvent.h"

namespace platform {

class Stage;
class Sprite;
class DisplayObjectContainer;

// Turns the host's pointer, gesture and key input into events on the display tree.
// Every press gets its release: the host reports releases outside the window too.
class PointerInput {
  public:
    static constexpr int64_t kDoubleClickMs = 500;

    explicit PointerInput(Stage& stage);

    // The interactive object under a stage point; the stage itself over empty space.
    DisplayObjectPtr hitTarget(double stageX, double stageY) const;

    void pointerDown(double stageX, double stageY);
    void pointerMove(double stageX, double stageY);
    void pointerUp(double stageX, double stageY);
    void wheel(double stageX, double stageY, int delta);
    void zoom(GesturePhase phase, double scaleStep, double stageX, double stageY);
    void pan(GesturePhase phase, double offsetX, double offsetY, double stageX, double stageY);
    // Returns false when a listener prevented the key's default action.
    bool keyDown(uint32_t keyCode, uint32_t charCode = 0);
    bool keyUp(uint32_t keyCode, uint32_t charCode = 0);

    bool isDown() const { return _down; }
    Point position() const { return _position; }

    void startDrag(Sprite& sprite, bool lockCenter, std::optional<Rectangle> bounds);
    void stopDrag(Sprite& sprite);

  private:
    struct Hit {
        DisplayObject* target = nullptr;
        bool hit = false;
    };
    Hit find(const DisplayObjectContainer& container, Point local, Point global) const;
    void dispatchMouse(const std::string& type, DisplayObject& target, bool bubbles = true,
                       DisplayObject* related = nullptr);
    void updateHover(const DisplayObjectPtr& target);
    void moveDragged();
    void afterInput();
    bool sendKey(const char* type, uint32_t keyCode, uint32_t charCode);

    Stage& _stage;
    Point _position;
    bool _down = false;
    std::weak_ptr<Object> _pressTarget;
    std::weak_ptr<Object> _hover;
    std::weak_ptr<Object> _lastClick;
    int64_t _lastClickAt = -1;
    std::weak_ptr<Object> _dragged;
    Point _dragOffset;
    std::optional<Rectangle> _dragBounds;
};

}  // namespace platform
