#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform {

// Body bytes have arrived. The stream holds them until the application reads them.
class ProgressEvent : public EventOf<ProgressEvent> {
  public:
    static constexpr const char* PROGRESS = "progress";

    ProgressEvent(uint64_t loaded, uint64_t total)
        : EventOf(PROGRESS), bytesLoaded(loaded), bytesTotal(total) {}

    // Body bytes received so far.
    uint64_t bytesLoaded;
    // The length the response announced, 0 when it announced none.
    uint64_t bytesTotal;
};

}  // namespace platform
