#include "src/tirvel/display/rubTransition/RubTransitionPanneaux.h"

#include "platform/display/Stage.h"
#include "src/tirvel/display/Metrics.h"

namespace tirvel::display::rubTransition {

double RubTransitionPanneaux::distance() const {
    return Metrics::appW;
}

void RubTransitionPanneaux::slideStarting() {
    double w = Metrics::appW;
    double h = Metrics::appH;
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
