#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform::clip {

// The one kind of reference a clip document may hold: a base64 "data:" URI carrying its bytes.
// Anything else (a file, a network address, a fragment of another document) is refused.
class DataUri {
  public:
    struct Decoded {
        std::string mimeType;
        std::vector<uint8_t> bytes;
    };

    static Result<Decoded> decode(std::string_view uri, size_t maxBytes);
    // Base64 with white space allowed between groups; padding optional.
    static Result<std::vector<uint8_t>> decodeBase64(std::string_view text, size_t maxBytes);
};

}  // namespace platform::clip
