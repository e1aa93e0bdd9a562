#pragma once

#include <any>
#include <string>

#include "platform/events/Event.h"
#include "src/tirvel/display/RubId.h"

namespace tirvel::appManager {

// A move request that a screen sends on itself; the navigation manager hears it in the capture
// phase at the root of the tree. Never bubbles, never cancelable.
class RubManagerEvent : public platform::EventOf<RubManagerEvent> {
  public:
    static constexpr const char* MAIN_GORUB = "RubManagerEvent_maingorub";
    static constexpr const char* MAIN_GOBACK = "RubManagerEvent_maingoback";
    static constexpr const char* MAIN_GONEXT = "RubManagerEvent_maingonext";
    static constexpr const char* SHOW_SURRUB = "RubManagerEvent_showsurrub";
    static constexpr const char* CLOSE_SURRUB = "RubManagerEvent_closesurrub";
    static constexpr const char* SET_FOND = "RubManagerEvent_setfond";
    static constexpr const char* SHOW_POPUP = "RubManagerEvent_showpopup";

    // `data` holds the screen path (a display::RubPathPtr) when the request carries one.
    explicit RubManagerEvent(std::string type, display::RubPathPtr data = nullptr, bool noHisto = false)
        : EventOf(std::move(type), data ? std::any(std::move(data)) : std::any(), false, false),
          noHisto(noHisto) {}

    // The path in `data`, or none when it holds no path.
    display::RubPathPtr path() const {
        const auto* p = dataAs<display::RubPathPtr>();
        return p ? *p : nullptr;
    }

    // True keeps the move out of the history.
    bool noHisto = false;
};

}  // namespace tirvel::appManager
