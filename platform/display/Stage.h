#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageOrientation.h"

namespace platform {

class EventLoop;
class PointerInput;
class VideoPlane;

enum class StageQuality { Low, Medium, High, Best };
enum class DisplayState { Normal, FullScreen, FullScreenInteractive };

// The root of the display tree: the device screen. Its size follows the device's orientation
// and display state; the host reports rotations, which listeners may veto.
class Stage : public DisplayObjectContainer {
  public:
    explicit Stage(EventLoop& loop, int width = 750, int height = 1334);
    ~Stage() override;

    EventLoop& loop() { return _loop; }

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    // The whole screen in the current orientation, status bar included.
    int fullScreenWidth() const { return _fullWidth; }
    int fullScreenHeight() const { return _fullHeight; }
    int statusBarHeight() const { return _statusBar; }
    // The host sets the screen size in the current orientation and the part of its top that
    // the system status bar takes in normal display. Sends "resize" when the stage size changes.
    void setScreenSize(int fullWidth, int fullHeight, int statusBarHeight = 0);
    // The stage does not scale its content; width and height are fixed by the screen.
    void setWidth(double) override {}
    void setHeight(double) override {}

    StageOrientation orientation() const { return _orientation; }
    StageOrientation deviceOrientation() const { return _deviceOrientation; }
    bool autoOrients() const { return _autoOrients; }
    // Returns false when the device refuses the change.
    bool setAutoOrients(bool value);
    void setAutoOrientsRefused(bool refused) { _autoOrientsRefused = refused; }
    // The device turned: "orientationChanging" (cancelable), then unless prevented the stage
    // turns, sends "resize" and "orientationChange". Returns whether the stage turned.
    bool deviceRotated(StageOrientation after);
    // The application turns the stage itself: "resize" and "orientationChange", no veto.
    void setOrientation(StageOrientation orientation);

    DisplayState displayState() const { return _displayState; }
    void setDisplayState(DisplayState state);

    double frameRate() const;
    void setFrameRate(double fps);
    StageQuality quality() const { return _quality; }
    void setQuality(StageQuality q);

    const std::string& align() const { return _align; }
    void setAlign(std::string align) { _align = std::move(align); }
    const std::string& scaleMode() const { return _scaleMode; }
    void setScaleMode(std::string mode) { _scaleMode = std::move(mode); }

    // The object that receives key events; null means the stage itself. Moving the focus sends
    // "focusOut" to the object that had it, then "focusIn" to the new one.
    DisplayObjectPtr focus() const { return _focus.lock(); }
    void setFocus(const DisplayObjectPtr& object);

    // Gesture input mode ("gesture" or "touchPoint"), process-wide once set.
    const std::string& inputMode() const { return _inputMode; }
    void setInputMode(std::string mode) { _inputMode = std::move(mode); }

    PointerInput& input() { return *_input; }

    // Asks for a render right after the current input event instead of at the next frame.
    void invalidateNow() { _renderNow = true; }
    bool takeRenderNow() {
        bool r = _renderNow;
        _renderNow = false;
        return r;
    }
    // The host's renderer, run by renderIfRequested() after an input event.
    void setImmediateRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }
    void renderIfRequested() {
        if (takeRenderNow() && _renderHook) {
            _renderHook();
        }
    }

    // Hardware video planes, bottom first: the host gives them to a device that has them, and
    // the renderer paints them beneath the display tree. A first listener for
    // "stageVideoAvailability" asks whether one can be used; the answer comes on a later turn
    // of the loop, as a StageVideoAvailabilityEvent on the stage.
    void addVideoPlane(std::shared_ptr<VideoPlane> plane);
    const std::vector<std::shared_ptr<VideoPlane>>& videoPlanes() const { return _planes; }
    // An area of the stage to paint again because a plane moved or has a new picture.
    void notePlaneDamage(const Rectangle& area);
    // The areas noted since the last call, for the renderer.
    std::vector<Rectangle> takePlaneDamage() { return std::move(_planeDamage); }

    // Change tracking for the renderer.
    bool needsRender() const { return _needsRender; }
    void noteChanged(DisplayObject* object);
    // The objects changed since the last call, still alive.
    std::vector<DisplayObjectPtr> takeChanged();
    void markRendered() { _needsRender = false; }
    // The renderer has more to draw at the next frame although nothing changed.
    void requestRender() { _needsRender = true; }
    void markAllChanged() {
        _needsRender = true;
        _allChanged = true;
    }
    bool takeAllChanged() {
        bool all = _allChanged;
        _allChanged = false;
        return all;
    }

    Rectangle boundsUnder(const Matrix& toSpace) const override {
        return DisplayObjectContainer::boundsUnder(toSpace);
    }

  protected:
    void listenersChanged(const std::string& type, bool hasAny) override;

  private:
    void turnTo(StageOrientation orientation);
    void recomputeSize();

    EventLoop& _loop;
    int _width, _height;
    int _fullWidth, _fullHeight;
    int _statusBar = 0;
    StageOrientation _orientation = StageOrientation::Default;
    StageOrientation _deviceOrientation = StageOrientation::Default;
    bool _autoOrients = true;
    bool _autoOrientsRefused = false;
    DisplayState _displayState = DisplayState::Normal;
    StageQuality _quality = StageQuality::High;
    std::string _align = "";
    std::string _scaleMode = "showAll";
    std::string _inputMode = "touchPoint";
    std::weak_ptr<DisplayObject> _focus;
    std::unique_ptr<PointerInput> _input;
    bool _renderNow = false;
    std::function<void()> _renderHook;
    bool _needsRender = true;
    bool _allChanged = true;
    std::vector<std::weak_ptr<Object>> _changed;
    std::vector<std::shared_ptr<VideoPlane>> _planes;
    std::vector<Rectangle> _planeDamage;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform
