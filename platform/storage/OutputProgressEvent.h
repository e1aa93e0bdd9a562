#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform {

// Sent after each asynchronous write has reached the file.
class OutputProgressEvent : public EventOf<OutputProgressEvent> {
  public:
    static constexpr const char* OUTPUT_PROGRESS = "outputProgress";

    OutputProgressEvent(uint64_t pending, uint64_t total)
        : EventOf(OUTPUT_PROGRESS), bytesPending(pending), bytesTotal(total) {}

    // Bytes handed to the stream and not yet written when this write finished.
    uint64_t bytesPending;
    // Bytes handed to the stream since it was opened.
    uint64_t bytesTotal;
};

}  // namespace platform
