// The download's header values: each input line is one value, read as a Content-Range, a
// Content-Length, an ETag and a Last-Modified. A range that is accepted holds together, and a
// validator that is kept can be sent back in a request header as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/TraceLog.h"
#include "platform/net/HttpHeaders.h"
#include "src/appdata/DownloadBytes.h"

namespace {

void checkRange(std::string_view value) {
    const auto range = appdata::DownloadBytes::parseContentRange(value);
    if (!range) {
        return;
    }
    if (range->first && range->last && *range->first > *range->last) {
        std::abort();
    }
    if (range->last && range->total && *range->last >= *range->total) {
        std::abort();
    }
}

void checkValidator(const platform::HttpHeaders& headers) {
    for (unsigned char c : appdata::DownloadBytes::validatorOf(headers)) {
        if (c < 0x20 || c == 0x7F) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::TraceLog::setEchoToStderr(false), true);
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    platform::HttpHeaders all;
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view value = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        checkRange(value);
        (void)appdata::DownloadBytes::parseByteCount(value);
        platform::HttpHeaders etag;
        etag.add("ETag", std::string(value));
        checkValidator(etag);
        platform::HttpHeaders modified;
        modified.add("Last-Modified", std::string(value));
        checkValidator(modified);
        all.add(all.size() % 2 ? "ETag" : "Last-Modified", std::string(value));
    }
    checkValidator(all);
    return 0;
}
