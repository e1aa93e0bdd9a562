#include "src/tirvel/ui/ScrollTouchCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EventLoop.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"

namespace tirvel::ui {

using platform::Event;
using platform::EventPhase;
using platform::MouseEvent;

std::shared_ptr<ScrollTouchCore> ScrollTouchCore::create(ScrollTouchSetup setup, ScrollTouchRules rules) {
    auto core = std::make_shared<ScrollTouchCore>(std::move(setup), rules);
    core->waitForStage();
    core->attach();
    return core;
}

ScrollTouchCore::ScrollTouchCore(ScrollTouchSetup setup, ScrollTouchRules rules)
    : _rules(rules),
      _mcToScroll(setup.content),
      _visible(setup.visible),
      _base(setup.base),
      _noEffect(setup.noEffect),
      _dontStopPropagation(setup.dontStopPropagation),
      _zone(setup.zone.value_or(LimitMouseDown{})) {}

ScrollTouchCore::~ScrollTouchCore() {
    // Listeners on a stage that outlives the content must not call into a freed core; they
    // hold it weakly and would only skip, but leaving none behind keeps the stage tidy.
    auto s = stage();
    unlisten(s.get(), _pressCapture);
    unlisten(s.get(), _pressBubble);
    unlisten(s.get(), _moveCapture);
    unlisten(s.get(), _moveBubble);
    unlisten(s.get(), _upCapture);
    unlisten(s.get(), _upBubble);
}

std::shared_ptr<platform::Stage> ScrollTouchCore::stage() const {
    return std::static_pointer_cast<platform::Stage>(_stage.lock());
}

platform::ListenerId ScrollTouchCore::listen(platform::EventDispatcher& target, const char* type,
                                             bool useCapture, std::function<void(MouseEvent&)> handler) {
    std::weak_ptr<ScrollTouchCore> weak = weak_from_this();
    return target.addEventListener(
        type,
        [weak, handler = std::move(handler)](Event& event) {
            auto self = weak.lock();
            auto* mouse = dynamic_cast<MouseEvent*>(&event);
            if (self && mouse) {
                handler(*mouse);
            }
        },
        platform::ListenerOptions{useCapture});
}

void ScrollTouchCore::unlisten(platform::EventDispatcher* target, std::optional<platform::ListenerId>& id) {
    if (id && target) {
        target->removeEventListener(*id);
    }
    id.reset();
}

void ScrollTouchCore::waitForStage() {
    auto content = _mcToScroll.lock();
    if (!content || _added) {
        return;
    }
    // The content's own listeners hold the core: it lives as long as its content.
    auto self = shared_from_this();
    _added = content->addEventListener(Event::ADDED_TO_STAGE, [self](Event&) { self->onAddedToStage(); });
}

void ScrollTouchCore::onAddedToStage() {
    attach();
}

void ScrollTouchCore::attach() {
    auto content = _mcToScroll.lock();
    if (!content || !content->stage() || attached()) {
        return;
    }
    platform::Stage& s = *content->stage();
    _stage = s.pin();
    // Capture sees a press before any child does; the target phase sees a press on the bare
    // stage, which has no capture phase.
    _pressCapture = listen(s, MouseEvent::MOUSE_DOWN, true, [this](MouseEvent& e) { onPress(e); });
    _pressBubble = listen(s, MouseEvent::MOUSE_DOWN, false, [this](MouseEvent& e) { onPress(e); });
    unlisten(content.get(), _added);
    if (!_removed) {
        auto self = shared_from_this();
        _removed = content->addEventListener(Event::REMOVED_FROM_STAGE,
                                             [self](Event&) { self->onRemovedFromStage(); });
    }
    _zone.xmin = _zone.xmin.value_or(0);
    _zone.xmax = _zone.xmax.value_or(s.stageWidth());
    _zone.ymin = _zone.ymin.value_or(0);
    _zone.ymax = _zone.ymax.value_or(s.stageHeight());
}

void ScrollTouchCore::onRemovedFromStage() {
    detach();
}

void ScrollTouchCore::detach() {
    auto keep = shared_from_this();
    auto s = stage();
    unlisten(s.get(), _pressCapture);
    unlisten(s.get(), _pressBubble);
    if (auto content = _mcToScroll.lock()) {
        // Waiting first keeps one listener on the content at all times, which keeps the core.
        waitForStage();
        unlisten(content.get(), _removed);
    }
    dropGesture();
}

void ScrollTouchCore::dropGesture() {
    stopGestureListeners();
    _isMoving = false;
}

void ScrollTouchCore::stopGestureListeners() {
    auto s = stage();
    unlisten(s.get(), _moveCapture);
    unlisten(s.get(), _moveBubble);
    unlisten(s.get(), _upCapture);
    unlisten(s.get(), _upBubble);
}

void ScrollTouchCore::listenToGesture(platform::Stage& s) {
    if (!_moveCapture) {
        _moveCapture = listen(s, MouseEvent::MOUSE_MOVE, true, [this](MouseEvent& e) { onMove(e); });
        _moveBubble = listen(s, MouseEvent::MOUSE_MOVE, false, [this](MouseEvent& e) { onMove(e); });
        _upCapture = listen(s, MouseEvent::MOUSE_UP, true, [this](MouseEvent& e) { onRelease(e); });
        _upBubble = listen(s, MouseEvent::MOUSE_UP, false, [this](MouseEvent& e) { onRelease(e); });
    }
}

bool ScrollTouchCore::insideZone(double stageX, double stageY) const {
    auto s = stage();
    double w = s ? s->stageWidth() : 0;
    double h = s ? s->stageHeight() : 0;
    return stageX >= _zone.xmin.value_or(0) && stageX <= _zone.xmax.value_or(w) &&
           stageY >= _zone.ymin.value_or(0) && stageY <= _zone.ymax.value_or(h);
}

void ScrollTouchCore::onPress(MouseEvent& event) {
    auto s = stage();
    if (!_enable || !s || _mcToScroll.expired() || !insideZone(event.stageX, event.stageY)) {
        return;
    }
    stopGlide();
    _startMoving = s->loop().nowMs();
    _posMouseBase = pointer(event);
    _posCtBase = position();
    _lastPos = _posCtBase;
    listenToGesture(*s);
    if (!_dontStopPropagation) {
        event.stopPropagation();
    }
}

void ScrollTouchCore::onMove(MouseEvent& event) {
    // A move over a child reaches the stage twice, in capture and then bubbling; the capture
    // run has taken it, and a second run would make the latest step look like no step at all.
    if (event.eventPhase() == EventPhase::Bubbling) {
        return;
    }
    _isMoving = true;
    _lastPos = position();
    double next = _posCtBase + (pointer(event) - _posMouseBase);
    if (_limit.ymin != LimitY::NONE && next < _limit.ymin) {
        next = _limit.ymin;
    }
    if (_limit.ymax != LimitY::NONE && next > _limit.ymax) {
        next = _limit.ymax;
    }
    setPosition(next);
    _currentPos = next;
    changed();
    if (auto s = stage()) {
        s->invalidateNow();
    }
    if (!(_rules.movesFollowPresses && _dontStopPropagation)) {
        event.stopImmediatePropagation();
    }
}

void ScrollTouchCore::onRelease(MouseEvent& event) {
    auto keep = shared_from_this();
    stopGestureListeners();
    if (!_isMoving) {
        return;  // a tap: the items hear the release
    }
    double pos = position();
    _currentFriction = (pos - _lastPos) * 20;
    double target = pos + _currentFriction;
    bool forced = false;
    double size = contentSize();
    if (target > _base) {
        target = _base;
        forced = true;
    }
    if (target < _base - (size - _visible)) {
        target = _base - (size - _visible);
        forced = true;
    }
    if (size <= _visible) {
        target = _base;
        forced = true;
    }
    double divisor = std::max(2.0, 5 - std::abs(_currentFriction) / 200);
    if ((std::abs(_currentFriction) > TAP_DISTANCE || forced) && !_noEffect && !gliding()) {
        startGlide(target, divisor);
    }
    _isMoving = false;
    if (releaseWithheld()) {
        event.stopImmediatePropagation();
    }
}

bool ScrollTouchCore::releaseWithheld() const {
    if (_rules.withholdEveryDrag) {
        return !_dontStopPropagation;
    }
    auto s = stage();
    int64_t elapsed = s ? s->loop().nowMs() - _startMoving : 0;
    int latency = _rules.latency ? *_rules.latency : 0;
    return elapsed > latency && std::abs(_currentPos.value_or(_posCtBase) - _posCtBase) > TAP_DISTANCE;
}

void ScrollTouchCore::goUp(double dest, bool newBase, bool noEffect) {
    if (dest == KEEP_BASE) {
        dest = _base;
    }
    if (newBase) {
        _base = dest;
    }
    if (noEffect) {
        setPosition(dest);
        if (gliding()) {
            _destEffect = dest;
        }
        return;
    }
    startGlide(dest, 2);
}

void ScrollTouchCore::startGlide(double target, double divisor) {
    _destEffect = target;
    _vitesse = divisor;
    auto content = _mcToScroll.lock();
    if (!content || _frameListener) {
        return;
    }
    // The frame notice reaches the content on or off the stage, so a glide outlives a removal.
    auto self = shared_from_this();
    _frameListener = content->addEventListener(Event::ENTER_FRAME, [self](Event&) { self->onFrame(); });
}

void ScrollTouchCore::stopGlide() {
    auto content = _mcToScroll.lock();
    unlisten(content.get(), _frameListener);
}

void ScrollTouchCore::onFrame() {
    auto keep = shared_from_this();
    double pos = position();
    if (std::abs(_destEffect - pos) > _rules.glideEnd) {
        pos += (_destEffect - pos) / _vitesse;
        setPosition(pos);
        _currentPos = pos;
        changed();
        return;
    }
    setPosition(std::floor(_destEffect + 0.5));
    stopGlide();
}

double ScrollTouchCore::position() const {
    auto content = _mcToScroll.lock();
    if (!content) {
        return 0;
    }
    return _rules.axis == ScrollAxis::Y ? content->y() : content->x();
}

void ScrollTouchCore::setPosition(double value) {
    auto content = _mcToScroll.lock();
    if (!content) {
        return;
    }
    if (_rules.axis == ScrollAxis::Y) {
        content->setY(value);
    } else {
        content->setX(value);
    }
}

double ScrollTouchCore::contentSize() const {
    auto content = _mcToScroll.lock();
    if (!content) {
        return 0;
    }
    return _rules.axis == ScrollAxis::Y ? content->height() : content->width();
}

double ScrollTouchCore::pointer(const MouseEvent& event) const {
    return _rules.axis == ScrollAxis::Y ? event.stageY : event.stageX;
}

void ScrollTouchCore::changed() {
    if (_onChange) {
        _onChange();
    }
}

}  // namespace tirvel::ui
