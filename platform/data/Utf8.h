#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The UTF-8 decoder: checks of text read from outside, and the code points of well-formed
// sequences for those that convert.
class Utf8 {
  public:
    // A sequence read at one offset: its code point and its length in bytes, or length 0 when
    // the bytes there are ill-formed.
    struct Decoded {
        char32_t codePoint = 0;
        std::size_t length = 0;
    };

    // The sequence that starts at text[at] (at < text.size()). Well-formed means what isValid
    // accepts.
    static Decoded decode(std::string_view text, std::size_t at);

    // True when text is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view text);

    // Offset of the first byte that makes text ill-formed, or text.size() when it is valid.
    static std::size_t firstInvalid(std::string_view text);
};

}  // namespace platform
