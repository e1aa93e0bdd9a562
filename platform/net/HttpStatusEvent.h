#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/net/HttpHeaders.h"

namespace platform {

// The status and every header field of the response, sent before any of its body.
class HttpStatusEvent : public EventOf<HttpStatusEvent> {
  public:
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";

    HttpStatusEvent(int statusCode, HttpHeaders fields, std::string url)
        : EventOf(HTTP_RESPONSE_STATUS),
          status(statusCode),
          headers(std::move(fields)),
          responseUrl(std::move(url)) {}

    int status;
    HttpHeaders headers;
    // The URL that answered, after any redirect.
    std::string responseUrl;
};

}  // namespace platform
