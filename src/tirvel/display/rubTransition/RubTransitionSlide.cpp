#include "src/tirvel/display/rubTransition/RubTransitionSlide.h"

#include "src/tirvel/display/RubTransitionEvent.h"

namespace tirvel::display::rubTransition {

void RubTransitionSlide::doOpen() {
    slideStarting();
    double d = distance();
    screen().setX(transiBack ? -d : d);
    platform::TweenOptions options;
    options.onUpdate = guarded([this] { _firtIni = true; });
    options.onComplete = guarded([this] {
        send(RubTransitionEvent::ON_OPENFINISHED);
        openEnded();
    });
    _tween = platform::Tween::to(screenPtr(), "x", 0, OPEN_SECONDS, std::move(options));
}

void RubTransitionSlide::doClose() {
    if (_firtIni) {
        slideStarting();
        double d = distance();
        platform::TweenOptions options;
        options.onComplete = guarded([this] { closeEnd(); });
        _tween =
            platform::Tween::to(screenPtr(), "x", transiBack ? d : -d, CLOSE_SECONDS, std::move(options));
    } else {
        closeEnd();
    }
    send(RubTransitionEvent::ON_GONEXTRQT);
}

void RubTransitionSlide::closeEnd() {
    send(RubTransitionEvent::ON_CLOSEFINISHED);
    _firtIni = false;
    transiBack = false;
    closeEnded();
}

}  // namespace tirvel::display::rubTransition
