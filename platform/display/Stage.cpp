#include "platform/display/Stage.h"

#include "platform/core/EventLoop.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/FullScreenEvent.h"
#include "platform/display/PointerInput.h"
#include "platform/display/StageOrientationEvent.h"
#include "platform/display/StageVideoAvailabilityEvent.h"
#include "platform/display/VideoPlane.h"

namespace platform {

Stage::Stage(EventLoop& loop, int width, int height)
    : _loop(loop), _width(width), _height(height), _fullWidth(width), _fullHeight(height) {
    _input = std::make_unique<PointerInput>(*this);
    setStageRecursive(this);
}

Stage::~Stage() {
    for (const auto& plane : _planes) {
        plane->_stage = nullptr;
    }
}

void Stage::addVideoPlane(std::shared_ptr<VideoPlane> plane) {
    if (!plane || plane->_stage) {
        return;
    }
    plane->_stage = this;
    notePlaneDamage(plane->viewPort());
    _planes.push_back(std::move(plane));
}

void Stage::notePlaneDamage(const Rectangle& area) {
    if (area.isEmpty()) {
        return;
    }
    _planeDamage.push_back(area);
    _needsRender = true;
}

void Stage::listenersChanged(const std::string& type, bool hasAny) {
    DisplayObjectContainer::listenersChanged(type, hasAny);
    if (!hasAny || type != StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY) {
        return;
    }
    // Answered later, as a device answers: the asker's set-up is finished by then.
    _loop.post(
        [this] {
            StageVideoAvailabilityEvent answer(!_planes.empty());
            dispatchEvent(answer);
        },
        lifeToken());
}

void Stage::setScreenSize(int fullWidth, int fullHeight, int statusBarHeight) {
    _fullWidth = std::max(0, fullWidth);
    _fullHeight = std::max(0, fullHeight);
    _statusBar = std::max(0, statusBarHeight);
    recomputeSize();
}

void Stage::recomputeSize() {
    int w = _fullWidth;
    int h = _displayState == DisplayState::Normal ? std::max(0, _fullHeight - _statusBar) : _fullHeight;
    if (w == _width && h == _height) {
        return;
    }
    _width = w;
    _height = h;
    markAllChanged();
    Event resize(Event::RESIZE);
    dispatchEvent(resize);
}

bool Stage::setAutoOrients(bool value) {
    if (_autoOrientsRefused) {
        return false;
    }
    _autoOrients = value;
    return true;
}

void Stage::turnTo(StageOrientation orientation) {
    if (isPortrait(orientation) != isPortrait(_orientation)) {
        std::swap(_fullWidth, _fullHeight);
    }
    StageOrientation before = _orientation;
    _orientation = orientation;
    recomputeSize();
    StageOrientationEvent changed(StageOrientationEvent::ORIENTATION_CHANGE, before, orientation, false);
    dispatchEvent(changed);
}

bool Stage::deviceRotated(StageOrientation after) {
    _deviceOrientation = after;
    if (!_autoOrients || after == _orientation || after == StageOrientation::Unknown) {
        return false;
    }
    StageOrientationEvent changing(StageOrientationEvent::ORIENTATION_CHANGING, _orientation, after, true);
    if (!dispatchEvent(changing)) {
        return false;
    }
    turnTo(after);
    return true;
}

void Stage::setOrientation(StageOrientation orientation) {
    if (orientation == _orientation || orientation == StageOrientation::Unknown) {
        return;
    }
    turnTo(orientation);
}

void Stage::setDisplayState(DisplayState state) {
    if (state == _displayState) {
        return;
    }
    bool wasFull = _displayState != DisplayState::Normal;
    _displayState = state;
    bool isFull = state != DisplayState::Normal;
    if (wasFull != isFull) {
        FullScreenEvent event(isFull);
        dispatchEvent(event);
    }
    recomputeSize();
}

double Stage::frameRate() const {
    return _loop.frameRate();
}
void Stage::setFrameRate(double fps) {
    _loop.setFrameRate(fps);
}

void Stage::setQuality(StageQuality q) {
    if (q != _quality) {
        _quality = q;
        markAllChanged();
    }
}

void Stage::setFocus(const DisplayObjectPtr& object) {
    DisplayObjectPtr old = _focus.lock();
    if (old == object) {
        return;
    }
    _focus = object;
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT, object);
        old->dispatchEvent(out);
    }
    if (object && _focus.lock() == object) {
        FocusEvent in(FocusEvent::FOCUS_IN, old);
        object->dispatchEvent(in);
    }
}

void Stage::noteChanged(DisplayObject* object) {
    _needsRender = true;
    if (_allChanged) {
        return;
    }
    auto weak = object->weak_from_this();
    if (!weak.expired() && _changed.size() < 4096) {
        _changed.push_back(std::move(weak));
    } else {
        _allChanged = true;
    }
}

std::vector<DisplayObjectPtr> Stage::takeChanged() {
    std::vector<DisplayObjectPtr> out;
    out.reserve(_changed.size());
    for (auto& weak : _changed) {
        if (auto obj = weak.lock()) {
            out.push_back(std::static_pointer_cast<DisplayObject>(obj));
        }
    }
    _changed.clear();
    return out;
}

}  // namespace platform
