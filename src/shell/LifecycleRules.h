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
    // The stage as it is just before a rotation. statusBarAfter is the part of the screen's
    // height that the status bar will keep once the stage has turned: the stage's status bar in
    // normal display, 0 in full screen.
    struct Screen {
        double stageWidth = 0;
        double stageHeight = 0;
        double fullWidth = 0;
        double fullHeight = 0;
        double statusBarAfter = 0;
    };
    // The size the screens take just before an iOS rotation turns the stage. Without a switch
    // of family, the stage's size. On a switch the sides swap: the width is the full-screen
    // height (handset before iOS 7: the stage height plus 20 design units), and the height the
    // full-screen width less the status bar the turned stage keeps (tablet before iOS 7: the
    // stage width less 20 design units), so that the screens fill the stage as it will be and
    // a turn and back leaves them where they were.
    static Size sizeBeforeIosRotation(bool tabletLayout, bool switchFamily, bool isIOS7p,
                                      const Screen& screen, double ratio);

    // Whether a tablet's return from the background calls the black-screen guard: unless the
    // system version begins with "5.", "6." or "7.".
    static bool needsBlackScreenGuard(const std::string& systemVersion);
};

}  // namespace shell
