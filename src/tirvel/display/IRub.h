#pragma once

#include <memory>

#include "platform/core/Result.h"
#include "platform/display/DisplayObjectContainer.h"
#include "src/tirvel/display/RubId.h"

namespace tirvel::display {

// The contract of every screen: opened and closed through its own transition, moved along
// screen paths, laid out for a new application size.
class IRub {
  public:
    virtual ~IRub() = default;

    // Starts the opening transition.
    virtual void open() = 0;
    // Starts the closing transition and forgets the current and previous child screens.
    virtual void close() = 0;
    // The child screen shown now, or none.
    virtual std::shared_ptr<IRub> getCurrentInternalRub() const = 0;
    virtual void setDataToNull(bool pRefRubActNull = true, bool pObRubInterne = false) = 0;
    // Moves along the path, consuming the ids it uses. True when every id was found; an error
    // when a screen could not be created.
    virtual platform::Result<bool> goRub(RubPath& pData) = 0;
    virtual void setSize(double pW, double pH) = 0;
    // The screen's own display container.
    virtual platform::DisplayObjectContainerPtr sprite() = 0;
};

using IRubPtr = std::shared_ptr<IRub>;

}  // namespace tirvel::display
