#pragma once

#include "platform/events/Event.h"

namespace platform {

// "fullScreen": the stage entered or left full-screen display.
class FullScreenEvent : public EventOf<FullScreenEvent> {
  public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    explicit FullScreenEvent(bool isFullScreen) : EventOf(FULL_SCREEN), fullScreen(isFullScreen) {}

    bool fullScreen;
};

}  // namespace platform
