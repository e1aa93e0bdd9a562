#pragma once

#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/storage/FileSystem.h"

namespace platform {

// What an HttpStream sends: the URL, the method, extra header fields (such as "Range") and,
// for a POST, the body with its content type.
struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    Bytes body;
    std::string contentType = "application/octet-stream";
};

}  // namespace platform
