#include "src/tirvel/ui/ButtonBaseColOffset.h"

namespace tirvel::ui {

void ButtonBaseColOffset::setMouseDown() {
    setFdOffset(PRESSED_OFFSET);
}

void ButtonBaseColOffset::setMouseUp() {
    setFdOffset(0);
}

void ButtonBaseColOffset::setMouseOut() {
    setMouseUp();
}

}  // namespace tirvel::ui
