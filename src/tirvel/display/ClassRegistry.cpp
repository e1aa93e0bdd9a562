#include "src/tirvel/display/ClassRegistry.h"

#include "src/tirvel/display/RubManager.h"
#include "src/tirvel/display/rubTransition/RubTransitionDefault.h"
#include "src/tirvel/display/rubTransition/RubTransitionNull.h"
#include "src/tirvel/display/rubTransition/RubTransitionPanneaux.h"
#include "src/tirvel/display/rubTransition/RubTransitionSurRubBase.h"

namespace tirvel::display {

using namespace rubTransition;

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::ClassRegistry() {
    registerRub<RubManager>("tirvel.display.RubManager");
    registerTransition<RubTransitionDefault>(RubTransitionDefault::CLASS_NAME);
    registerTransition<RubTransitionPanneaux>(RubTransitionPanneaux::CLASS_NAME);
    registerTransition<RubTransitionNull>(RubTransitionNull::CLASS_NAME);
    registerTransition<RubTransitionSurRubBase>(RubTransitionSurRubBase::CLASS_NAME);
}

void ClassRegistry::registerRub(const std::string& name, RubFactory factory) {
    _entries[name] = Entry{std::move(factory), nullptr};
}

void ClassRegistry::registerTransition(const std::string& name, TransitionFactory factory) {
    _entries[name] = Entry{nullptr, std::move(factory)};
}

platform::Result<std::shared_ptr<RubManager>> ClassRegistry::createRub(const std::string& name,
                                                                       const RubNode& node) const {
    using R = platform::Result<std::shared_ptr<RubManager>>;
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        return R::failure("not-registered", "screen class \"" + name + "\" is not registered");
    }
    if (!it->second.rub) {
        return R::failure("not-a-screen", "class \"" + name + "\" is not a screen class");
    }
    std::shared_ptr<RubManager> rub = it->second.rub(node);
    if (!rub) {
        return R::failure("not-a-screen", "screen class \"" + name + "\" made no screen");
    }
    if (const auto& error = rub->constructionError()) {
        return R::failure(error->code, "screen class \"" + name + "\": " + error->message);
    }
    return rub;
}

platform::Result<std::unique_ptr<IRubTransition>> ClassRegistry::createTransition(
    const std::string& name, platform::DisplayObjectContainer& screen) const {
    using R = platform::Result<std::unique_ptr<IRubTransition>>;
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        return R::failure("not-registered", "transition class \"" + name + "\" is not registered");
    }
    if (!it->second.transition) {
        return R::failure("not-a-transition", "class \"" + name + "\" is not a transition class");
    }
    std::unique_ptr<IRubTransition> transition = it->second.transition(screen);
    if (!transition) {
        return R::failure("not-a-transition", "transition class \"" + name + "\" made no transition");
    }
    return transition;
}

}  // namespace tirvel::display
