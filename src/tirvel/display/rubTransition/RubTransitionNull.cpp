#include "src/tirvel/display/rubTransition/RubTransitionNull.h"

#include "src/tirvel/display/RubTransitionEvent.h"

namespace tirvel::display::rubTransition {

void RubTransitionNull::doOpen() {
    send(RubTransitionEvent::ON_OPENFINISHED);
}

void RubTransitionNull::doClose() {
    send(RubTransitionEvent::ON_GONEXTRQT);
    send(RubTransitionEvent::ON_CLOSEFINISHED);
}

}  // namespace tirvel::display::rubTransition
