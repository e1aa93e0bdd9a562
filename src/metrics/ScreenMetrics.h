#pragma once

#include <string>

namespace metrics {

// What every view and the toolkit read of the screen and the device: the application's size in
// stage pixels, the scale factor of the layout, which layout and which kind of device, and the
// font names. The shell sets them at start-up; the data store keeps its own names for the same
// values (AppData::appW is this appW), so a view needs this header alone, not the data store.
class ScreenMetrics {
  public:
    ScreenMetrics() = delete;

    static inline bool isDesktopDebug = false;
    static inline bool isKindle = false;
    // Which of the two layouts the launcher loaded.
    static inline bool isTabletLayout = false;

    static inline double appW = 1024;
    static inline double appH = 748;
    static inline double ratio = 1;
    static inline bool isIOS = false;
    static inline bool isIOS7p = false;
    static inline bool isIphoneX = false;
    static inline bool isAndroTab = false;
    static inline std::string defaultFont = "HelveticaNeue-Bold";
    static inline std::string defaultBoldFont = "HelveticaNeue";
    static inline std::string defaultFontLight = "HelveticaNeue-Light";
};

}  // namespace metrics
