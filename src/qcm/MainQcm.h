#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class Library;
class Stage;
}  // namespace platform

namespace modules {
class IQcmViews;
}  // namespace modules

namespace qcmdata {
class Config;
class DataEchange;
class SerieXml;
class User;
}  // namespace qcmdata

namespace qcm {

class MainQcmEngine;
class MediasLoader;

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
//
// Run control: ini builds the run's readers (configuration, answer recorder, series, media
// loader, remote client), the library clip QcmLib and the engine, asks for the background
// "fondQcmBase" and preloads; the run launches once the first question is ready (a replay at
// once, inside ini). On the engine's "sendStats" the host takes the answer record into
// statsToRecord and sends QCM_SENDS_STATS_REQUEST, on which the launcher stores it, and only
// then asks the engine for the results. On "closeQcmNow" or QCM_QUIT_AND_GOSTATS it releases
// the run (wash, each step guarded) and sends QCM_QUIT or QCM_QUIT_AND_GOSTATS.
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

    // Sent on the host when it is ready to launch after waiting for the first question.
    static constexpr const char* QCM_ENGINE_READY = "qcmEngineReady";
    // Relayed from the engine: the media of a question could not be loaded; the run waits for
    // its quit (data: the question number, an int).
    static constexpr const char* QCM_LOAD_FAILED = "qcmDiapoLoadFailed";
    // The remote quiz service; no gateway by default, so nothing leaves the device.
    static constexpr const char* kServiceName = "qcmService";
    static inline std::string gatewayDefault;

    // Without a library and views factory the host only holds the class-wide state; ini then
    // fails. Both outlive the host.
    MainQcm();
    MainQcm(platform::Library& pLibrary, modules::IQcmViews& pViews);
    ~MainQcm() override;

    // Builds and starts the run: the engine configuration text, the series text, the stored
    // answer record of a replay (none otherwise), whether the media come from packs, the Kindle
    // flag (read in the tablet layout only) and the pack folder. Errors: "bad-conf" or
    // "bad-serie" when a text does not parse, "packs-off" for media outside packs, "no-views"
    // without a library; nothing is built then.
    platform::Status ini(const std::string& pConf, const std::string& pSerie, platform::Value pHisto = {},
                         bool pMediaDB = false, bool pIsKindle = false, const std::string& pFolder = {});
    // The run mode from the settings: "diapoUnique", "historique" or "normal".
    static std::string runMode(const qcmdata::Config& pConfig);

    std::shared_ptr<const qcmdata::Config> qcmConf;
    std::shared_ptr<qcmdata::DataEchange> mvConnect;
    std::shared_ptr<const qcmdata::SerieXml> xmlserie;
    std::shared_ptr<qcmdata::User> utilisateur;
    std::shared_ptr<MediasLoader> mediasL;
    std::shared_ptr<MainQcmEngine> engine;
    // The answer record taken at the hand-back.
    platform::Value statsToRecord;
    // The host's child that holds the run's art.
    std::shared_ptr<platform::Sprite> mcConteneur;
    // The library clip QcmLib.
    platform::DisplayObjectContainerPtr mcLib;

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
    void onRessourceLoaded(platform::Value pHisto);
    void checkAndLaunch(platform::Event* pEvent = nullptr);
    void onPreloadWaitOk(platform::Event& pEvent);
    void launch();
    void onSendStats(platform::Event& pEvent);
    void onCloseQcmNow(platform::Event& pEvent);
    void onQuitAndGoStats(platform::Event& pEvent);
    void onLoadFailed(platform::Event& pEvent);
    void wash();

    platform::Library* _library = nullptr;
    modules::IQcmViews* _views = nullptr;
    std::string _mode;
    // The engine after the wash, until the close it is sending has returned.
    std::shared_ptr<MainQcmEngine> _releasedEngine;
};

}  // namespace qcm
