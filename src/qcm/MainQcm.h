#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class Stage;
}  // namespace platform

namespace qcm {

// The host of one quiz run: a display container the launcher creates for each run.
//
// Its class-wide fields are the run's layout and device state; every piece of the quiz reads
// them directly. They outlive the host and keep their last values from one run to the next: a
// run overwrites appW, appH, ratio and the fonts through setAppDim and sndPrefVolumeStatus
// through the launcher, and leaves the others as the last run or the last detection left them.
// The device flags only ever become true.
//
// The host never reads the application's data store: every application value reaches it through
// setAppDim and the fields the launcher sets.
class MainQcm : public platform::Sprite {
  public:
    // What the device detection finds.
    struct DeviceFlags {
        bool isIOS = false;
        bool ios7rustine = false;
        bool isIphoneX = false;
        bool operator==(const DeviceFlags&) const = default;
    };

    // Event types of the run; none carries a payload and none bubbles.
    static constexpr const char* QCM_QUIT = "qcm_quit_back_to_main";
    static constexpr const char* QCM_QUIT_AND_GOSTATS = "qcm_quit_and_gostats";
    static constexpr const char* QCM_SENDS_STATS_REQUEST = "qcm_send_stats_request";
    static constexpr const char* LANDSCAPE_ENABLE = "qcm_send_landscape_enable";
    static constexpr const char* LANDSCAPE_DISABLE = "qcm_send_landscape_disable";
    static constexpr const char* GO_LANDSCAPE = "qcm_send_golandscape";
    static constexpr const char* GO_DEFAULT = "qcm_send_godefault";
    static constexpr const char* QCM_SHOW_HELP = "qcm_showHelp";
    static constexpr const char* QCM_SHOW_SHARE = "qcm_showShare";

    // Layout of the run, in pixels, and the factor every design size is multiplied by.
    static inline int appW = 0;
    static inline int appH = 0;
    static inline double ratio = 1;
    static inline std::string defaultFont;
    static inline std::string defaultBoldFont;
    // Top y of the question text zone, under the slide; the slide surface writes it.
    static inline double refMskY = 0;
    static inline std::weak_ptr<platform::Stage> refStage;
    // The pack folder: the run's packs "s<id>.db" and the video folder "v/" lie in it.
    static inline std::string fileDirectory;
    // Help key [screen, page] of the next help request.
    static inline platform::Value helpID = platform::Value::array({0, 0});
    static inline bool isIOS = false;
    // iOS 7 or later: the status bar lies over the application.
    static inline bool ios7rustine = false;
    // Handset layout only: the tall notched screen.
    static inline bool isIphoneX = false;
    // Tablet layout only: lays the tool bar out for a Kindle tablet.
    static inline bool isKindle = false;
    // Which layout library the run uses; the launcher sets it. The detection of the notched
    // screen belongs to the handset layout.
    static inline bool isTabletLayout = false;
    static inline int fautesTot = 0;
    static inline bool sndPrefVolumeStatus = true;
    static inline bool isDesktopDebug = false;

    MainQcm();
    ~MainQcm() override;

    // Sets appW, appH, ratio, defaultFont and defaultBoldFont, in that order.
    static void setAppDim(int pW, int pH, double pRatio, const std::string& pFont,
                          const std::string& pBoldFont);

    // The device detection on the OS description and the screen resolution in pixels: iOS when
    // the lower-cased description names an iPad, iPhone or iPod; iOS 7 or later when it is iOS
    // and names none of the versions " 6.", " 5." and " 4."; the notched screen in the handset
    // layout when it is iOS 7 or later and the larger side is 1792, 2436 or 2688 pixels.
    static DeviceFlags detectDevice(std::string_view pOs, int pResolutionX, int pResolutionY,
                                    bool pTabletLayout);

    // The waiting clip of the run, centred on the stage when the host is added to it. The run
    // control makes it; none until then.
    platform::DisplayObjectPtr mcWait;

    // Puts every class-wide field back to its start value, for tests.
    static void reset();

  private:
    void onAddedToStage(platform::Event& pEvent);
};

}  // namespace qcm
