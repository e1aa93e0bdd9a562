#pragma once

#include <string>

#include "platform/display/StageOrientation.h"

namespace shell {

// The rules by which the document object follows the device: what the hardware Back key does,
// the size a screen is laid out to just before an iOS rotation, and when a return from the
// background needs the black-screen guard. Pure functions, so that each rule can be checked on
// any device.
class LifecycleRules {
  public:
    LifecycleRules() = delete;

    enum class BackAction {
        // Go back one screen and keep the key.
        GoBack,
        // Keep the key and do nothing else.
        Swallow,
        // Let the platform's Back action happen: the application is left.
        Leave,
    };
    // The Back key with no popup open. Handset: back one screen when the history has a back
    // entry, no run is on display and the application is portrait; swallowed during a run and
    // in landscape; otherwise the platform's action. Tablet: back one screen when the history
    // has a back entry and no run is on display; swallowed during a run; otherwise the
    // platform's action.
    static BackAction backKey(bool tabletLayout, bool hasBackEntry, bool runOnDisplay, double appW,
                              double appH);

    // Whether a rotation goes from portrait (default, upside down) to landscape or back.
    static bool switchesFamily(platform::StageOrientation before, platform::StageOrientation after);

    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };
    // The size the screens take just before an iOS rotation turns the stage. On a switch of
    // family the sides swap, counting the status bar: handset, height the stage width and width
    // the full-screen height (iOS 7 and later) or the stage height plus 20 design units;
    // tablet, width the full-screen height and height the stage width (iOS 7 and later) or the
    // stage width less 20 design units. Without a switch, the stage's size.
    static Size sizeBeforeIosRotation(bool tabletLayout, bool switchFamily, bool isIOS7p, double stageWidth,
                                      double stageHeight, double fullScreenHeight, double ratio);

    // Whether a tablet's return from the background calls the black-screen guard: unless the
    // system version begins with "5.", "6." or "7.".
    static bool needsBlackScreenGuard(const std::string& systemVersion);
};

}  // namespace shell
