#pragma once

#include <string>
#include <string_view>

#include "platform/text/StyledText.h"

namespace platform {

// The small HTML subset of text fields: <b>, <i>, <u>, <br>, <p align>, <font color size face>,
// the predefined entities, &nbsp; and numeric references. Line-break characters break lines
// too. Any other tag is dropped and its text kept; a '<' that opens no tag is shown as it is.
// Nothing is fetched, linked or run: the result is only styled text.
class HtmlText {
  public:
    static StyledText parse(std::string_view html, const TextFormat& base);
    // The text with its markup characters escaped.
    static std::string escape(std::string_view text);
};

}  // namespace platform
