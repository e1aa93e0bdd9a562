#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform {

// "ioError": a failed read, write, transfer or load, from the file streams and loaders, the HTTP
// stream and the media Loader alike. text says what failed and why.
class IoErrorEvent : public EventOf<IoErrorEvent> {
  public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IoErrorEvent(std::string message, std::string errorCode = "io")
        : EventOf(IO_ERROR), text(std::move(message)), code(std::move(errorCode)) {}

    std::string text;
    // The error code of the failure, as in Error::code.
    std::string code;
};

}  // namespace platform
