#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "src/tirvel/display/RubId.h"

namespace tirvel::appManager {

// A menu that follows the moves of the main tree and asks for moves through MenuEvent.
class IMenu {
  public:
    virtual ~IMenu() = default;

    // The path of the move just made.
    virtual void show(const display::RubPathPtr& pPath) = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual platform::DisplayObjectContainerPtr sprite() = 0;
};

}  // namespace tirvel::appManager
