#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "src/tirvel/ui/ScrollLimits.h"

namespace platform {
class MouseEvent;
class Stage;
}  // namespace platform

namespace tirvel::ui {

enum class ScrollAxis { X, Y };

// What sets the touch scrollers apart; the core does everything else alike for all of them.
struct ScrollTouchRules {
    ScrollAxis axis = ScrollAxis::Y;
    // The glide snaps to its target once it is this close.
    double glideEnd = 0.4;
    // Moves go on to other listeners when presses do; otherwise no one else sees a move.
    bool movesFollowPresses = false;
    // Every drag withholds its release (unless presses go on), with no time or distance test.
    bool withholdEveryDrag = false;
    // The class-wide latency in ms that a drag must outlast for its release to be withheld.
    const int* latency = nullptr;
};

// The settings a scroller is made with.
struct ScrollTouchSetup {
    platform::DisplayObjectPtr content;
    double visible = 0;
    double base = 0;
    std::optional<LimitMouseDown> zone;
    bool noEffect = false;
    bool dontStopPropagation = false;
};

// Drags one content object along one axis inside a viewport by listening to the pointer on the
// stage, throws it on with a glide at the release, eases it back inside its bounds and tells
// drags from taps, so that the release of a drag never reaches the items under the finger.
//
// The core holds its content weakly. The listeners it leaves on the content hold the core, so a
// scroller that nobody keeps works for as long as its content lives, and no longer.
class ScrollTouchCore : public std::enable_shared_from_this<ScrollTouchCore> {
  public:
    static constexpr double KEEP_BASE = -10000;
    // Moves that stay within this distance of the press position end as taps.
    static constexpr double TAP_DISTANCE = 20;

    // Attaches at once when the content is on the stage, otherwise at its addition.
    static std::shared_ptr<ScrollTouchCore> create(ScrollTouchSetup setup, ScrollTouchRules rules);

    ScrollTouchCore(ScrollTouchSetup setup, ScrollTouchRules rules);
    ~ScrollTouchCore();
    ScrollTouchCore(const ScrollTouchCore&) = delete;
    ScrollTouchCore& operator=(const ScrollTouchCore&) = delete;

    // Listens to presses on the content's stage; nothing happens while the content is off it.
    void attach();
    // Stops listening to the pointer, drops a gesture in progress (a glide goes on) and waits
    // for the content's next addition to the stage.
    void detach();
    bool attached() const { return _pressCapture.has_value(); }

    // Whether new presses are taken; a gesture in progress runs on either way.
    void setEnabled(bool on) { _enable = on; }
    bool enabled() const { return _enable; }

    void goUp(double dest, bool newBase, bool noEffect);
    void setLimit(LimitY limit) { _limit = limit; }
    void setVisible(double visible) { _visible = visible; }
    void setBase(double base) { _base = base; }
    void setLimitMouse(const LimitMouseDown& zone) { _zone = zone; }
    // Told after each change of the content's position by a move or a glide step.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }

    std::optional<double> currentPos() const { return _currentPos; }
    double base() const { return _base; }
    double visible() const { return _visible; }
    const LimitMouseDown& limitMouse() const { return _zone; }
    bool moving() const { return _isMoving; }
    bool gliding() const { return _frameListener.has_value(); }

  private:
    void waitForStage();
    void onAddedToStage();
    void onRemovedFromStage();
    void onPress(platform::MouseEvent& event);
    void onMove(platform::MouseEvent& event);
    void onRelease(platform::MouseEvent& event);
    void onFrame();

    void listenToGesture(platform::Stage& stage);
    void dropGesture();
    void stopGestureListeners();
    void startGlide(double target, double divisor);
    void stopGlide();
    bool releaseWithheld() const;
    bool insideZone(double stageX, double stageY) const;

    double position() const;
    void setPosition(double value);
    double contentSize() const;
    double pointer(const platform::MouseEvent& event) const;
    void changed();

    std::shared_ptr<platform::Stage> stage() const;
    platform::ListenerId listen(platform::EventDispatcher& target, const char* type, bool useCapture,
                                std::function<void(platform::MouseEvent&)> handler);
    void unlisten(platform::EventDispatcher* target, std::optional<platform::ListenerId>& id);

    ScrollTouchRules _rules;
    std::weak_ptr<platform::DisplayObject> _mcToScroll;
    std::weak_ptr<platform::Object> _stage;
    std::function<void()> _onChange;

    std::optional<double> _currentPos;
    double _visible;
    double _base;
    bool _isMoving = false;
    int64_t _startMoving = 0;
    double _posCtBase = 0;
    double _posMouseBase = 0;
    double _lastPos = 0;
    double _currentFriction = 0;
    double _destEffect = 0;
    double _vitesse = 2;
    bool _noEffect;
    bool _dontStopPropagation;
    bool _enable = true;
    LimitMouseDown _zone;
    LimitY _limit;

    std::optional<platform::ListenerId> _added, _removed, _frameListener;
    std::optional<platform::ListenerId> _pressCapture, _pressBubble;
    std::optional<platform::ListenerId> _moveCapture, _moveBubble, _upCapture, _upBubble;
};

}  // namespace tirvel::ui
