#include "src/shell/LifecycleRules.h"

namespace shell {

LifecycleRules::BackAction LifecycleRules::backKey(bool tabletLayout, bool hasBackEntry, bool runOnDisplay,
                                                   double appW, double appH) {
    const bool portrait = appW < appH;
    if (hasBackEntry && !runOnDisplay && (tabletLayout || portrait)) {
        return BackAction::GoBack;
    }
    if (runOnDisplay) {
        return BackAction::Swallow;
    }
    if (!tabletLayout && appW > appH) {
        return BackAction::Swallow;
    }
    return BackAction::Leave;
}

bool LifecycleRules::switchesFamily(platform::StageOrientation before, platform::StageOrientation after) {
    return platform::isPortrait(before) != platform::isPortrait(after);
}

LifecycleRules::Size LifecycleRules::sizeBeforeIosRotation(bool tabletLayout, bool switchFamily, bool isIOS7p,
                                                           const Screen& screen, double ratio) {
    if (!switchFamily) {
        return {screen.stageWidth, screen.stageHeight};
    }
    const double turnedHeight = screen.fullWidth - screen.statusBarAfter;
    if (tabletLayout) {
        return {screen.fullHeight, isIOS7p ? turnedHeight : screen.stageWidth - 20 * ratio};
    }
    return {isIOS7p ? screen.fullHeight : screen.stageHeight + 20 * ratio, turnedHeight};
}

bool LifecycleRules::needsBlackScreenGuard(const std::string& systemVersion) {
    for (const char* old : {"5.", "6.", "7."}) {
        if (systemVersion.starts_with(old)) {
            return false;
        }
    }
    return true;
}

}  // namespace shell
