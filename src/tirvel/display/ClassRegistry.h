#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/DisplayObjectContainer.h"
#include "src/tirvel/display/IRubTransition.h"
#include "src/tirvel/display/RubNode.h"

namespace tirvel::display {

class RubManager;

// The one table from a class name, as the screen map writes it ("rubs.MainMenu",
// "tirvel.display.rubTransition.RubTransitionNull"), to the factory that makes an instance.
// Names are compared exactly. The toolkit's own container and transitions are registered
// when the table is first used; every other screen and transition class registers itself.
class ClassRegistry {
  public:
    using RubFactory = std::function<std::shared_ptr<RubManager>(const RubNode&)>;
    using TransitionFactory =
        std::function<std::unique_ptr<IRubTransition>(platform::DisplayObjectContainer&)>;

    static ClassRegistry& instance();

    // A later registration under the same name replaces the earlier one.
    void registerRub(const std::string& name, RubFactory factory);
    void registerTransition(const std::string& name, TransitionFactory factory);

    template <class T>
    void registerRub(const std::string& name) {
        registerRub(name, [](const RubNode& node) { return std::make_shared<T>(node); });
    }
    template <class T>
    void registerTransition(const std::string& name) {
        registerTransition(
            name, [](platform::DisplayObjectContainer& screen) { return std::make_unique<T>(screen); });
    }

    bool isRegistered(const std::string& name) const { return _entries.count(name) > 0; }

    // A new screen built on the node. Fails, naming the class, when the name is not registered,
    // names a transition, or its factory (or the screen's own transition) makes nothing.
    platform::Result<std::shared_ptr<RubManager>> createRub(const std::string& name,
                                                            const RubNode& node) const;
    // A new transition for the screen, with the same failures.
    platform::Result<std::unique_ptr<IRubTransition>> createTransition(
        const std::string& name, platform::DisplayObjectContainer& screen) const;

  private:
    ClassRegistry();

    struct Entry {
        RubFactory rub;
        TransitionFactory transition;
    };
    std::map<std::string, Entry> _entries;
};

}  // namespace tirvel::display
