#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Checks of UTF-8 text read from outside.
class Utf8 {
  public:
    // True when text is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view text);

    // Offset of the first byte that makes text ill-formed, or text.size() when it is valid.
    static std::size_t firstInvalid(std::string_view text);
};

}  // namespace platform
