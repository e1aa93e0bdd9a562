#pragma once

namespace rubs {

// What the screens of the tests, statistics and lessons sections read of the chrome: their
// content starts right of the side menu (0 in the handset layout, where it is never drawn) and
// just under the header.
class SectionMetrics {
  public:
    SectionMetrics() = delete;

    // The side menu's display width.
    static double menuWidth();
    // The header's height (Header::currentHeigth); 0 before the shell has made it.
    static double headerHeight();
};

}  // namespace rubs
