#include "src/transition/Transitions.h"

#include "src/transition/RubTransitionSpecialIni.h"
#include "src/transition/transiAppBase.h"

namespace transition {

void Transitions::registerClasses(tirvel::display::ClassRegistry& registry) {
    registry.registerTransition<transiAppBase>(transiAppBase::CLASS_NAME);
    registry.registerTransition<RubTransitionSpecialIni>(RubTransitionSpecialIni::CLASS_NAME);
}

}  // namespace transition
