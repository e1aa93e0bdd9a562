#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

// Paths are plain strings with "/" as the separator. These helpers join and normalise them
// lexically (nothing is looked up on disk) and confine names that come from outside.
class Path {
  public:
    // a + "/" + b, normalised. An absolute b is not treated specially: it is appended.
    static std::string join(std::string_view a, std::string_view b);
    // Collapses repeated separators, drops "." components and resolves ".." against the
    // component before it. An absolute path never climbs above "/"; a relative one keeps its
    // leading "..". No trailing separator except for "/" itself; "" stays "".
    static std::string normalize(std::string_view path);
    // The last component ("" for "/" or "").
    static std::string fileName(std::string_view path);
    // Everything before the last component, normalised ("" when there is none).
    static std::string parent(std::string_view path);
    static bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

    // A name from a pack row, a series file or a stored record must be one component of its
    // folder: not empty, not "." or "..", without "/", "\", NUL or other control characters.
    // Anything else is an error ("bad-name"), never a path.
    static Status checkName(std::string_view name);
    // folder + "/" + name once the name has passed checkName.
    static Result<std::string> childOf(std::string_view folder, std::string_view name);
};

}  // namespace platform
