#include "src/tirvel/display/rubTransition/RubTransitionPanneaux.h"

#include "platform/display/Stage.h"
#include "src/appdata/AppData.h"

namespace tirvel::display::rubTransition {

double RubTransitionPanneaux::distance() const {
    return appdata::AppData::appW;
}

void RubTransitionPanneaux::slideStarting() {
    double w = appdata::AppData::appW;
    double h = appdata::AppData::appH;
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
