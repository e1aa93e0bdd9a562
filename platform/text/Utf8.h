#pragma once

#include <string>
#include <string_view>

namespace platform {

// Conversions between UTF-8 and code points. Malformed bytes become U+FFFD; so do surrogates
// and values past U+10FFFF.
std::u32string fromUtf8(std::string_view text);
std::string toUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t c);

}  // namespace platform
