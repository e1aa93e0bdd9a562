#pragma once

#include <cstdint>
#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/storage/FileSystem.h"

namespace platform {

// What an HttpStream sends: the URL, the method, extra header fields (such as "Range") and,
// for a POST, the body with its content type, and how slow the server may be.
struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    Bytes body;
    std::string contentType = "application/octet-stream";
    // The low-speed limit: the transfer fails with NetError::STALLED when fewer than
    // lowSpeedBytes bytes a second, on average, arrive over any lowSpeedSeconds seconds. Time
    // during which the stream holds the transfer for unread data does not count. 0 seconds for
    // no limit.
    std::uint64_t lowSpeedBytes = 1;
    int lowSpeedSeconds = 30;
};

}  // namespace platform
