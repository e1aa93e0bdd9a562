#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/data/VignetteSerie.h"
#include "src/shell/ScreenMap.h"
#include "src/tirvel/display/RubId.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class KeyboardEvent;
class MouseEvent;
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
    void onStageResize(platform::Event& event);

    // Screen changes and the header's requests.
    void onAppManagerRubChanged(tirvel::appManager::AppManagerEvent& event);
    void setHeaderFooter();
    tirvel::display::RubNode returnRubData(const tirvel::display::RubPath& path) const;
    void headerGoBackRqt(platform::Event& event);
    void onGoRqt(platform::Event& event);
    void onGoRubFromGestCoursMenu(tirvel::appManager::RubManagerEvent& event);
    void changeOrientationRubRqt(platform::Event& event);
    void changeOrientation(bool landscape);
    void launchQcm(platform::Event& event);
    void checkCoursLoaded();
    void gestDbSerieLoading(platform::Event& event);
    void listenToDialog(bool listen);
    void listenToDownload(bool listen);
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
    // The quiz launcher of the run being prepared or played; the quiz hand-off sets it.
    std::shared_ptr<platform::DisplayObject> _qcmLauncher;
    // Whether the side menu's picks go to the lesson side-menu driver now.
    bool _listeningToPicks = false;
};

}  // namespace shell
