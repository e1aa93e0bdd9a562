#include "src/tirvel/ui/PressableClip.h"

#include "platform/input/MouseEvent.h"

namespace tirvel::ui {

using platform::Event;
using platform::MouseEvent;

PressableClip::PressableClip() {
    addEventListener(Event::ADDED_TO_STAGE, this, &PressableClip::onAddedToStage);
}

PressableClip::~PressableClip() = default;

void PressableClip::onAddedToStage(Event&) {
    removeEventListener(Event::ADDED_TO_STAGE, this, &PressableClip::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &PressableClip::onRemovedFromStage);
    // Adding them again on a later addition changes nothing: a listener is registered once.
    addEventListener(MouseEvent::MOUSE_DOWN, this, &PressableClip::onMouseDown);
    addEventListener(MouseEvent::MOUSE_OUT, this, &PressableClip::onMouseOut);
    addEventListener(MouseEvent::MOUSE_UP, this, &PressableClip::onMouseUp);
}

void PressableClip::onRemovedFromStage(Event&) {
    addEventListener(Event::ADDED_TO_STAGE, this, &PressableClip::onAddedToStage);
    removeEventListener(Event::REMOVED_FROM_STAGE, this, &PressableClip::onRemovedFromStage);
}

void PressableClip::onMouseDown(MouseEvent&) {
    setMouseDown();
}
void PressableClip::onMouseUp(MouseEvent&) {
    setMouseUp();
}
void PressableClip::onMouseOut(MouseEvent&) {
    setMouseOut();
}

void PressableClip::applyToFd() {
    if (auto fd = getChildByName("fd")) {
        fd->setColorTransform(_colorTransform);
    }
}

void PressableClip::setFdOffset(double offset) {
    _colorTransform.redOffset = offset;
    _colorTransform.greenOffset = offset;
    _colorTransform.blueOffset = offset;
    applyToFd();
}

}  // namespace tirvel::ui
