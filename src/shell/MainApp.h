#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/data/VignetteSerie.h"
#include "src/shell/IQcmLauncher.h"
#include "src/shell/ScreenMap.h"
#include "src/tirvel/display/RubId.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class KeyboardEvent;
class MouseEvent;
class StageOrientationEvent;
class Timer;
}  // namespace platform

namespace appdata {
class PopLoad;
}
namespace events {
class MenuLeftEvent;
}
namespace lessons {
class GestCoursMenu;
class PopPlayer;
}  // namespace lessons
namespace prefs {
class PopPrefs;
}
namespace tirvel::appManager {
class AppManager;
class AppManagerEvent;
class HistoryManager;
class RubManagerEvent;
}  // namespace tirvel::appManager
namespace tirvel::display {
class RubManager;
}

namespace shell {

class Footer;
class Header;
class MenuLeft;
class PopHelp;
class PopShare;
class Popup;

// The document object of a layout module: the application itself once the launcher has loaded
// it. Its start-up (init, once, when it first stands on the stage) fills the data store's screen
// metrics, flags, fonts and scale factor, declares the screen map, builds the three screen
// containers and the navigation manager, creates the chrome and the single popups once and
// registers them in the data store, shows the main menu, and selects the profile. After that it
// only reacts: to screen changes (header titles and back labels, the lesson footer, the
// background), to the header's requests, to the full-screen landscape requests of screens, and
// to the popups, each added as its top child when it asks to be shown and taken away when it is
// answered or closed. Everything reaches it through events.
//
// A launch request ("ON_QCM_LAUNCH_REQUEST" from a choice screen) starts a quiz run once the
// packs it needs are in the pack folder, or walks the learner through the download prompts
// first. A run is prepared behind the waiting screen for two frames, then takes the whole
// display (chrome hidden, screen tree off the display, 5 frames a second, black status bar)
// until the launcher reports its end, when the screens, the chrome and the menu's rates come
// back. One run at a time: a request while a run is prepared or played is ignored. The launcher
// is released after the turn in which its run closed, never from inside its own code.
//
// It follows the device: the rotation veto of the handset layout (which stops the notice for
// every later listener), the re-layout for a new size (the screen tree only while it is on the
// display; a run's close lays it out again), the Back key (an open popup takes it first), the
// device's sleep after a minute without a tap, and the background (muted, 5 frames a second,
// low quality, an exit after six hours where the platform is not iOS; on return the volume and
// frame rate of the moment of leaving, unless the quiz engine's own resume set them).
//
// The two layouts share this class; `tabletLayout` selects the tablet layout's differences
// (free rotation, 60 frames a second, the side menu that slides in, the tablet scale factor).
class MainApp : public platform::Sprite {
  public:
    explicit MainApp(bool tabletLayout);
    ~MainApp() override;

    // Why start-up stopped, when it did (a layout whose library lacks a clip the chrome needs);
    // the launcher reports it and ends the application.
    const std::optional<platform::Error>& startError() const { return _startError; }
    bool started() const { return _started; }
    bool tabletLayout() const { return _tablet; }

    // What start-up built, for the hosts and the tests.
    const ScreenMap& screenMap() const { return *xmlApp; }
    const std::shared_ptr<tirvel::appManager::AppManager>& appManager() const { return _appManager; }
    const std::shared_ptr<tirvel::appManager::HistoryManager>& history() const { return _history; }
    const std::shared_ptr<tirvel::display::RubManager>& mainRubManager() const { return _mainRubManager; }
    const std::shared_ptr<tirvel::display::RubManager>& backgroundLayer() const { return rmFond; }
    const std::shared_ptr<Header>& header() const { return _header; }
    const std::shared_ptr<Footer>& footer() const { return _footer; }
    const std::shared_ptr<platform::DisplayObjectContainer>& footerCours() const { return _footerCours; }
    const std::shared_ptr<platform::DisplayObjectContainer>& background() const { return _fondTest; }
    const std::shared_ptr<platform::DisplayObjectContainer>& waitScreen() const { return _mcWaitLoad; }
    const std::shared_ptr<MenuLeft>& menuLeft() const { return _menuLeft; }
    const std::shared_ptr<Popup>& popup() const { return _popup; }
    const std::shared_ptr<appdata::PopLoad>& popupDL() const { return _popDL; }
    const std::shared_ptr<PopHelp>& popupHelp() const { return _popHelp; }
    const std::shared_ptr<PopShare>& popupShare() const { return _popShare; }
    const std::shared_ptr<platform::Timer>& idleTimer() const { return timerIdle; }
    // The launcher of the run being prepared or played; none when idle.
    const std::shared_ptr<IQcmLauncher>& qcmLauncher() const { return _qcmLauncher; }
    // Whether a run is on display: its launcher is set and a child of the document object.
    bool runOnDisplay() const;
    // The exit scheduled by the last deactivation, if it is still pending.
    bool exitScheduled() const;

    // How every document object makes its quiz launchers; none until the quiz engine is wired,
    // when a launch request only says so in the trace log.
    static void setQcmLauncherMaker(IQcmLauncher::Maker maker);
    static constexpr uint32_t kMenuStatusBarColor = 0x5FB6EA;
    static constexpr uint32_t kRunStatusBarColor = 0x000000;
    static constexpr double kIdleMs = 60000;
    static constexpr int64_t kBackgroundExitMs = 21600000;

  private:
    // Start-up, in its order.
    void onAddedToStage(platform::Event& event);
    void init();
    platform::Status runInit();
    void setUpStage();
    void detectPlatform();
    void computeRatio();
    void chooseScrollerLatency();
    void setUpNativeServices();
    platform::Status buildScreens();
    platform::Status buildChrome();
    platform::Status buildPopups();
    void buildMenuLeft();
    void showFirstScreen();
    void bootstrapProfile();
    void activateApp(platform::Event& event);

    // Device reactions wired at start-up.
    void registerDeviceListeners();
    void onStageOrientationChanging(platform::StageOrientationEvent& event);
    void onStageOrientationChangingAndro(platform::StageOrientationEvent& event);
    void layOutBeforeIosRotation(platform::StageOrientationEvent& event);
    void onStageResize(platform::Event& event);
    // The current top-level screen (unless the screen tree is off the display), the header and
    // the side menu, for a size.
    void layOut(double width, double height);
    void onNativeKeyEvent(platform::KeyboardEvent& event);
    // Back on the top popup: presses its close or cancel button; false when no popup is open.
    bool backOnTopPopup();
    void onUpdateActivity(platform::MouseEvent& event);
    void onIdle(platform::Event& event);
    void onDeactivate(platform::Event& event);
    void onReActivate(platform::Event& event);
    double menuFrameRate() const;

    // Screen changes and the header's requests.
    void onAppManagerRubChanged(tirvel::appManager::AppManagerEvent& event);
    void setHeaderFooter();
    tirvel::display::RubNode returnRubData(const tirvel::display::RubPath& path) const;
    void headerGoBackRqt(platform::Event& event);
    void onGoRqt(platform::Event& event);
    void onGoRubFromGestCoursMenu(tirvel::appManager::RubManagerEvent& event);
    void changeOrientationRubRqt(platform::Event& event);
    void changeOrientation(bool landscape);
    // The quiz hand-off.
    void launchQcm(platform::Event& event);
    void evaluateLaunch();
    void prepareQcm();
    void waitLaunch(platform::Event& event);
    void iniQcm(platform::Event& event);
    void removeMcWait(platform::Event& event);
    void closeQcm(platform::Event& event);
    void listenToLauncher(bool listen);
    void setStatusBarColor(uint32_t rgb);
    void checkCoursLoaded();
    void gestDbSerieLoading(platform::Event& event);
    void showErrorPrompt();
    void listenToDialog(bool listen);
    void listenToDownload(bool listen, bool abortToo = true);
    void showMenuLeft(events::MenuLeftEvent& event);
    void listenToSideMenuPicks(bool listen);

    // Popup hosting.
    void addOnTop(const std::shared_ptr<platform::DisplayObject>& popup);
    void removeShown(platform::DisplayObject* popup);
    void showPopup(platform::Event& event);
    void closePopup(platform::Event& event);
    void showPref(platform::Event& event);
    void closePref(platform::Event& event);
    void showHelp(platform::Event& event);
    void closeHelp(platform::Event& event);
    void showCoursPlayer(platform::Event& event);
    void closeCoursPlayer(platform::Event& event);
    void showPopupDL(platform::Event& event);
    void closePopupDL(platform::Event& event);
    void showPopShare(platform::Event& event);
    void closePopShare(platform::Event& event);

    const bool _tablet;
    bool _started = false;
    std::optional<platform::Error> _startError;

    std::optional<ScreenMap> xmlApp;
    std::shared_ptr<tirvel::display::RubManager> _mainRubManager;
    std::shared_ptr<tirvel::display::RubManager> _surRub;
    std::shared_ptr<tirvel::display::RubManager> rmFond;
    std::shared_ptr<tirvel::appManager::HistoryManager> _history;
    std::shared_ptr<tirvel::appManager::AppManager> _appManager;
    std::shared_ptr<Header> _header;
    std::shared_ptr<Footer> _footer;
    std::shared_ptr<platform::DisplayObjectContainer> _footerCours;
    std::shared_ptr<MenuLeft> _menuLeft;
    std::shared_ptr<lessons::GestCoursMenu> _gestCoursMenu;
    std::shared_ptr<Popup> _popup;
    std::shared_ptr<prefs::PopPrefs> _popPref;
    std::shared_ptr<PopHelp> _popHelp;
    std::shared_ptr<lessons::PopPlayer> _popCoursPlayer;
    std::shared_ptr<appdata::PopLoad> _popDL;
    std::shared_ptr<PopShare> _popShare;
    std::shared_ptr<platform::DisplayObjectContainer> _mcWaitLoad;
    std::shared_ptr<platform::DisplayObjectContainer> _fondTest;
    data::VignetteSerie dtVign;
    std::shared_ptr<platform::Timer> timerIdle;
    std::shared_ptr<IQcmLauncher> _qcmLauncher;
    // A launcher whose run has closed, kept until the end of the turn in which it closed.
    std::shared_ptr<IQcmLauncher> _closedLauncher;
    platform::CallHandle _releaseLauncher = 0;
    // A resize came while the screen tree was off the display: the close lays it out.
    bool _screensNeedLayout = false;
    // The background: the exit scheduled at the deactivation, the quality steps of a return,
    // and what the deactivation found and left.
    platform::CallHandle tempQuitApp = 0;
    platform::CallHandle _qualityLow = 0;
    platform::CallHandle _qualityBest = 0;
    double _volumeAtDeactivation = 1;
    double _frameRateAtDeactivation = 30;
    double _frameRateLeft = 5;
    bool _inBackground = false;
    // Whether the side menu's picks go to the lesson side-menu driver now.
    bool _listeningToPicks = false;
};

}  // namespace shell
