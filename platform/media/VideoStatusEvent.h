#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform {

// A notice of a video stream about its playback, of type STATUS; code says which.
class VideoStatusEvent : public EventOf<VideoStatusEvent> {
  public:
    static constexpr const char* STATUS = "videoStatus";

    // The file is open and its metadata known; pictures are on their way.
    static constexpr const char* STARTED = "started";
    // Enough is decoded to play: after a start, a seek, or a shortage.
    static constexpr const char* BUFFER_FULL = "bufferFull";
    // Playback waits for the decoder, which fell behind.
    static constexpr const char* BUFFER_EMPTY = "bufferEmpty";
    // The last picture has been shown for its time.
    static constexpr const char* COMPLETE = "complete";
    // The file cannot be played, or stopped being playable; detail says why.
    static constexpr const char* FAILED = "failed";

    explicit VideoStatusEvent(std::string statusCode, std::string statusDetail = {})
        : EventOf(STATUS), code(std::move(statusCode)), detail(std::move(statusDetail)) {}

    std::string code;
    std::string detail;
};

}  // namespace platform
