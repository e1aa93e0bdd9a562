#include "src/tirvel/display/rubTransition/RubTransitionPanneaux.h"

#include "platform/display/Stage.h"
#include "src/metrics/ScreenMetrics.h"

namespace tirvel::display::rubTransition {

double RubTransitionPanneaux::distance() const {
    return metrics::ScreenMetrics::appW;
}

void RubTransitionPanneaux::slideStarting() {
    double w = metrics::ScreenMetrics::appW;
    double h = metrics::ScreenMetrics::appH;
    if (const platform::Stage* stage = screen().stage()) {
        w = stage->stageWidth();
        h = stage->stageHeight();
    }
    screen().setScrollRect(platform::Rectangle{0, 0, w, h});
}

void RubTransitionPanneaux::removeClip() {
    screen().setScrollRect(std::nullopt);
}

}  // namespace tirvel::display::rubTransition
