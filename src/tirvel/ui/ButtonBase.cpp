#include "src/tirvel/ui/ButtonBase.h"

#include "platform/text/TextField.h"

namespace tirvel::ui {

void ButtonBase::setMouseDown() {
    paint(PRESSED_FILL, PRESSED_TEXT);
}

void ButtonBase::setMouseUp() {
    paint(RELEASED_FILL, RELEASED_TEXT);
}

void ButtonBase::setMouseOut() {
    setMouseUp();
}

void ButtonBase::paint(uint32_t fill, uint32_t text) {
    _colorTransform.setColor(fill);
    applyToFd();
    if (auto tf = child<platform::TextField>("tf")) {
        tf->setTextColor(text);
    }
}

}  // namespace tirvel::ui
