#include "platform/text/FocusEvent.h"

#include "platform/display/Stage.h"

namespace platform {

void moveFocus(Stage& stage, const std::shared_ptr<DisplayObject>& target) {
    DisplayObjectPtr old = stage.focus();
    if (old == target) {
        return;
    }
    stage.setFocus(target);
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT, target);
        old->dispatchEvent(out);
    }
    if (target && stage.focus() == target) {
        FocusEvent in(FocusEvent::FOCUS_IN, old);
        target->dispatchEvent(in);
    }
}

}  // namespace platform
