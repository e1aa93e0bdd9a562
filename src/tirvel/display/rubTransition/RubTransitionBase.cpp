#include "src/tirvel/display/rubTransition/RubTransitionBase.h"

#include "src/tirvel/display/RubTransitionEvent.h"

namespace tirvel::display::rubTransition {

void RubTransitionBase::send(const char* type) {
    RubTransitionEvent event(type);
    dispatchEvent(event);
}

std::function<void()> RubTransitionBase::guarded(std::function<void()> fn) {
    return [this, life = lifeToken(), fn = std::move(fn)] {
        if (life.expired()) {
            return;
        }
        auto keep = _screen->pin();
        fn();
    };
}

}  // namespace tirvel::display::rubTransition
