#pragma once

#include <string>

namespace platform {
class Value;
}

namespace shell {

// The key under which the help of a screen is filed: the ids of its screen path joined with "_"
// (["3", "1"] gives "3_1"), except that every path under the lessons section (first id "4")
// shares the key "4". The first id is compared whole, so a screen "40" keeps its own key. A path
// that is not an array gives the empty key.
class HelpKey {
  public:
    HelpKey() = delete;

    static constexpr const char* kLessons = "4";

    static std::string fromPath(const platform::Value& path);
};

}  // namespace shell
