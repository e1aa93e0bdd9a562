#include "src/tirvel/ui/ButtonBaseCollOffset2.h"

#include "src/metrics/ScreenMetrics.h"

namespace tirvel::ui {

ButtonBaseCollOffset2::ButtonBaseCollOffset2() {
    setMouseChildren(metrics::ScreenMetrics::isTabletLayout);
}

void ButtonBaseCollOffset2::setMouseDown() {
    setFdOffset(PRESSED_OFFSET);
}

void ButtonBaseCollOffset2::setMouseUp() {
    setFdOffset(0);
}

void ButtonBaseCollOffset2::setMouseOut() {
    setMouseUp();
}

}  // namespace tirvel::ui
