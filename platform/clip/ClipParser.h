#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/clip/ClipLimits.h"
#include "platform/clip/ClipModel.h"
#include "platform/core/Result.h"

namespace platform::clip {

// The namespace of the clip format's own attributes and elements.
inline constexpr std::string_view kClipNamespace = "urn:roadcode:clip:1";
inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// Reads a clip document (the SVG subset of docs/clip-format.md) into the intermediate model.
// No DTD, no entities beyond the predefined ones and numeric references, no scripts, no
// references outside the document; every limit of ClipLimits is enforced, the painted area (PaintCost)
// included. Errors carry the code "malformed", "unsupported", "too-large", "external-reference", "script" or
// "missing".
class ClipParser {
  public:
    static Result<std::shared_ptr<const ClipDocument>> parse(std::span<const uint8_t> bytes,
                                                             const ClipLimits& limits = {});
    static Result<std::shared_ptr<const ClipDocument>> parse(std::string_view text,
                                                             const ClipLimits& limits = {});
};

}  // namespace platform::clip
