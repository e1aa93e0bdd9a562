#include "platform/display/PointerInput.h"

#include <algorithm>

#include "platform/core/EventLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"

namespace platform {
namespace {

DisplayObjectPtr lockDisplay(const std::weak_ptr<Object>& weak) {
    return std::dynamic_pointer_cast<DisplayObject>(weak.lock());
}

// Whether any drawn content of a subtree lies under a point in the subtree's own space.
bool drawnAt(const DisplayObject& object, Point local) {
    if (object.hitContent(local.x, local.y)) {
        return true;
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        for (const auto& child : c->children()) {
            if (drawnAt(*child, child->matrix().inverted().apply(local))) {
                return true;
            }
        }
    }
    return false;
}

// Whether the drawn area of a mask covers a point. A mask outside the tree lies in the
// masked object's parent space.
bool maskCovers(const DisplayObject& mask, Point parentLocal, Point global) {
    Point p = mask.parent() ? mask.globalToLocal(global) : mask.matrix().inverted().apply(parentLocal);
    return drawnAt(mask, p);
}

}  // namespace

PointerInput::PointerInput(Stage& stage) : _stage(stage) {}

PointerInput::Hit PointerInput::find(const DisplayObjectContainer& container, Point local,
                                     Point global) const {
    const auto& kids = container.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible() || child.isMask()) {
            continue;
        }
        if (child.mask() && !maskCovers(*child.mask(), local, global)) {
            continue;
        }
        Point p = child.matrix().inverted().apply(local);
        if (const auto& sr = child.scrollRect()) {
            if (p.x < 0 || p.y < 0 || p.x >= sr->width || p.y >= sr->height) {
                continue;
            }
            p = {p.x + sr->x, p.y + sr->y};
        }
        if (auto* sub = dynamic_cast<DisplayObjectContainer*>(&child)) {
            Hit h = find(*sub, p, global);
            if (!h.hit && child.hitContent(p.x, p.y)) {
                h.hit = true;
            }
            if (!h.hit) {
                continue;
            }
            if (!sub->mouseChildren()) {
                h.target = nullptr;
            }
            if (!h.target) {
                if (!child.mouseEnabled()) {
                    continue;  // a disabled container lets the pointer through
                }
                h.target = &child;
            }
            return h;
        }
        if (!child.hitContent(p.x, p.y)) {
            continue;
        }
        if (!child.isInteractive()) {
            return {nullptr, true};
        }
        if (child.mouseEnabled()) {
            return {&child, true};
        }
    }
    return {};
}

DisplayObjectPtr PointerInput::hitTarget(double stageX, double stageY) const {
    Point p{stageX, stageY};
    Hit h = find(_stage, p, p);
    if (h.hit && h.target) {
        return h.target->sharedFromThis();
    }
    return std::static_pointer_cast<DisplayObject>(const_cast<Stage&>(_stage).pin());
}

void PointerInput::dispatchMouse(const std::string& type, DisplayObject& target, bool bubbles,
                                 DisplayObject* related) {
    MouseEvent event(type, bubbles);
    event.stageX = _position.x;
    event.stageY = _position.y;
    Point local = target.globalToLocal(_position);
    event.localX = local.x;
    event.localY = local.y;
    event.buttonDown = _down;
    event.relatedObject = related;
    target.dispatchEvent(event);
}

void PointerInput::afterInput() {
    _stage.renderIfRequested();
}

void PointerInput::pointerDown(double stageX, double stageY) {
    _position = {stageX, stageY};
    _down = true;
    DisplayObjectPtr target = hitTarget(stageX, stageY);
    updateHover(target);
    _pressTarget = target->weak_from_this();
    dispatchMouse(MouseEvent::MOUSE_DOWN, *target);
    afterInput();
}

void PointerInput::pointerMove(double stageX, double stageY) {
    _position = {stageX, stageY};
    moveDragged();
    DisplayObjectPtr target = hitTarget(stageX, stageY);
    updateHover(target);
    dispatchMouse(MouseEvent::MOUSE_MOVE, *target);
    afterInput();
}

void PointerInput::pointerUp(double stageX, double stageY) {
    _position = {stageX, stageY};
    _down = false;
    DisplayObjectPtr target = hitTarget(stageX, stageY);
    updateHover(target);
    dispatchMouse(MouseEvent::MOUSE_UP, *target);
    DisplayObjectPtr pressed = lockDisplay(_pressTarget);
    _pressTarget.reset();
    if (pressed && pressed == target) {
        dispatchMouse(MouseEvent::CLICK, *target);
        int64_t now = _stage.loop().nowMs();
        DisplayObjectPtr last = lockDisplay(_lastClick);
        if (last == target && _lastClickAt >= 0 && now - _lastClickAt <= kDoubleClickMs &&
            target->doubleClickEnabled()) {
            dispatchMouse(MouseEvent::DOUBLE_CLICK, *target);
            _lastClick.reset();
            _lastClickAt = -1;
        } else {
            _lastClick = target->weak_from_this();
            _lastClickAt = now;
        }
    }
    afterInput();
}

void PointerInput::wheel(double stageX, double stageY, int delta) {
    _position = {stageX, stageY};
    DisplayObjectPtr target = hitTarget(stageX, stageY);
    MouseEvent event(MouseEvent::MOUSE_WHEEL);
    event.stageX = stageX;
    event.stageY = stageY;
    Point local = target->globalToLocal(_position);
    event.localX = local.x;
    event.localY = local.y;
    event.buttonDown = _down;
    event.delta = delta;
    target->dispatchEvent(event);
    afterInput();
}

void PointerInput::zoom(GesturePhase phase, double scaleStep, double stageX, double stageY) {
    DisplayObjectPtr target = hitTarget(stageX, stageY);
    TransformGestureEvent event(TransformGestureEvent::GESTURE_ZOOM, phase);
    event.scaleX = event.scaleY = scaleStep;
    event.stageX = stageX;
    event.stageY = stageY;
    Point local = target->globalToLocal({stageX, stageY});
    event.localX = local.x;
    event.localY = local.y;
    target->dispatchEvent(event);
    afterInput();
}

void PointerInput::pan(GesturePhase phase, double offsetX, double offsetY, double stageX, double stageY) {
    DisplayObjectPtr target = hitTarget(stageX, stageY);
    TransformGestureEvent event(TransformGestureEvent::GESTURE_PAN, phase);
    event.offsetX = offsetX;
    event.offsetY = offsetY;
    event.stageX = stageX;
    event.stageY = stageY;
    Point local = target->globalToLocal({stageX, stageY});
    event.localX = local.x;
    event.localY = local.y;
    target->dispatchEvent(event);
    afterInput();
}

bool PointerInput::sendKey(const char* type, uint32_t keyCode, uint32_t charCode) {
    DisplayObjectPtr target = _stage.focus();
    if (!target || target->stage() != &_stage) {
        target = std::static_pointer_cast<DisplayObject>(_stage.pin());
    }
    KeyboardEvent event(type, keyCode, charCode);
    bool proceed = target->dispatchEvent(event);
    afterInput();
    return proceed;
}

bool PointerInput::keyDown(uint32_t keyCode, uint32_t charCode) {
    return sendKey(KeyboardEvent::KEY_DOWN, keyCode, charCode);
}

bool PointerInput::keyUp(uint32_t keyCode, uint32_t charCode) {
    return sendKey(KeyboardEvent::KEY_UP, keyCode, charCode);
}

void PointerInput::updateHover(const DisplayObjectPtr& target) {
    DisplayObjectPtr old = lockDisplay(_hover);
    if (old == target) {
        return;
    }
    _hover = target->weak_from_this();
    // Ancestor chains, the object first.
    auto chainOf = [](DisplayObject* d) {
        std::vector<DisplayObject*> chain;
        for (; d; d = d->parent()) {
            chain.push_back(d);
        }
        return chain;
    };
    std::vector<DisplayObject*> oldChain = old ? chainOf(old.get()) : std::vector<DisplayObject*>{};
    std::vector<DisplayObject*> newChain = chainOf(target.get());
    auto inChain = [](const std::vector<DisplayObject*>& chain, DisplayObject* d) {
        return std::find(chain.begin(), chain.end(), d) != chain.end();
    };
    std::vector<DisplayObjectPtr> keep;
    for (auto* d : oldChain) {
        keep.push_back(d->sharedFromThis());
    }
    for (auto* d : newChain) {
        keep.push_back(d->sharedFromThis());
    }
    if (old) {
        dispatchMouse(MouseEvent::MOUSE_OUT, *old, true, target.get());
        for (auto* d : oldChain) {
            if (!inChain(newChain, d)) {
                dispatchMouse(MouseEvent::ROLL_OUT, *d, false, target.get());
            }
        }
    }
    dispatchMouse(MouseEvent::MOUSE_OVER, *target, true, old.get());
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (!inChain(oldChain, *it)) {
            dispatchMouse(MouseEvent::ROLL_OVER, **it, false, old.get());
        }
    }
}

void PointerInput::startDrag(Sprite& sprite, bool lockCenter, std::optional<Rectangle> bounds) {
    _dragged = sprite.weak_from_this();
    _dragBounds = std::move(bounds);
    Point inParent = sprite.parent() ? sprite.parent()->globalToLocal(_position) : _position;
    _dragOffset = lockCenter ? Point{} : Point{inParent.x - sprite.x(), inParent.y - sprite.y()};
}

void PointerInput::stopDrag(Sprite& sprite) {
    if (lockDisplay(_dragged).get() == &sprite) {
        _dragged.reset();
    }
}

void PointerInput::moveDragged() {
    DisplayObjectPtr sprite = lockDisplay(_dragged);
    if (!sprite) {
        return;
    }
    Point inParent = sprite->parent() ? sprite->parent()->globalToLocal(_position) : _position;
    double nx = inParent.x - _dragOffset.x, ny = inParent.y - _dragOffset.y;
    if (_dragBounds) {
        nx = std::clamp(nx, _dragBounds->left(), std::max(_dragBounds->left(), _dragBounds->right()));
        ny = std::clamp(ny, _dragBounds->top(), std::max(_dragBounds->top(), _dragBounds->bottom()));
    }
    sprite->setX(nx);
    sprite->setY(ny);
}

}  // namespace platform
