#pragma once

#include <any>
#include <string>

#include "platform/events/Event.h"
#include "src/tirvel/display/RubId.h"

namespace tirvel::appManager {

// A request from a plugged menu, sent on the menu's display container. Never bubbles, never
// cancelable. The navigation manager acts on GORUB only.
class MenuEvent : public platform::EventOf<MenuEvent> {
  public:
    static constexpr const char* GOBACK = "MenuEvent_goback";
    static constexpr const char* GONEXT = "MenuEvent_gonext";
    static constexpr const char* GORUB = "MenuEvent_gorub";

    explicit MenuEvent(std::string type, std::any data = {})
        : EventOf(std::move(type), std::move(data), false, false) {}

    display::RubPathPtr path() const {
        const auto* p = dataAs<display::RubPathPtr>();
        return p ? *p : nullptr;
    }
};

}  // namespace tirvel::appManager
