#pragma once

#include <any>
#include <string>

#include "platform/events/Event.h"
#include "src/tirvel/display/RubId.h"

namespace tirvel::appManager {

// The notice that the navigation manager sends from itself after every move of the main tree,
// with the caller's own path array in `data`. Never bubbles, never cancelable.
class AppManagerEvent : public platform::EventOf<AppManagerEvent> {
  public:
    static constexpr const char* ON_RUB_CHANGED = "AppManager_onRubChanged";

    explicit AppManagerEvent(std::string type, std::any data = {})
        : EventOf(std::move(type), std::move(data), false, false) {}

    // The path in `data`, or none when it holds no path.
    display::RubPathPtr path() const {
        const auto* p = dataAs<display::RubPathPtr>();
        return p ? *p : nullptr;
    }
};

}  // namespace tirvel::appManager
