#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clip/ClipModel.h"

namespace platform::clip {

// Readers for the attribute values of the clip format's SVG subset. Each returns nothing when
// the text is not a value of its kind.
class SvgValues {
  public:
    // A number, unitless or in "px".
    static std::optional<double> length(std::string_view text);
    static std::optional<double> number(std::string_view text);
    // "#rgb", "#rrggbb", "rgb(r, g, b)" (numbers or percentages) or a colour keyword.
    static std::optional<uint32_t> color(std::string_view text);
    // A transform list: matrix, translate, scale, rotate (with an optional centre), skewX, skewY.
    static std::optional<Affine> transform(std::string_view text);
    // "a: b; c: d" into name and value pairs, trimmed.
    static std::vector<std::pair<std::string, std::string>> declarations(std::string_view text);
    // "url(#id)" gives "id".
    static std::optional<std::string> urlReference(std::string_view text);
    // A frame span: "5" or "2-8" (a missing end means to the last frame).
    static std::optional<std::pair<int, int>> frameSpan(std::string_view text);
    static std::optional<int> positiveInteger(std::string_view text);
    static std::string_view trim(std::string_view text);
};

}  // namespace platform::clip
