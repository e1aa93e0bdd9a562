#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Conversions between numbers and their text, as the dynamic values need them.
class NumberText {
  public:
    // Whole numbers come out without a point or an exponent ("4", "1700000000000"); others as the
    // shortest text that reads back to the same double ("0.1", "1e-7"). NaN is "NaN", the
    // infinities "Infinity" and "-Infinity", and negative zero "0".
    static std::string format(double number);
    static std::string format(std::int64_t number);

    // Reads text the way a loose comparison does: surrounding white space is ignored, an empty
    // text is 0, "0x1F" is hexadecimal, "Infinity" may carry a sign, and anything else that is
    // not a whole decimal literal gives NaN ("4px", "1,5", "inf").
    static double parse(std::string_view text);
};

}  // namespace platform
