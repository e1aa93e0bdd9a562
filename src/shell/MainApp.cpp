#include "src/shell/MainApp.h"

#include <string>

#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/device/Capabilities.h"
#include "platform/device/NativeApplication.h"
#include "platform/device/NativeServices.h"
#include "platform/display/Stage.h"
#include "platform/events/Timer.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/storage/FileSystem.h"
#include "platform/tween/Tween.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PopLoad.h"
#include "src/events/MenuLeftEvent.h"
#include "src/lessons/GestCoursMenu.h"
#include "src/lessons/PopPlayer.h"
#include "src/prefs/PopPrefs.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/PopHelp.h"
#include "src/shell/PopShare.h"
#include "src/shell/Popup.h"
#include "src/shell/StartupRules.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/appManager/AppManagerEvent.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/display/RubManager.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace shell {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::Event;
using tirvel::appManager::AppManager;
using tirvel::appManager::AppManagerEvent;
using tirvel::appManager::HistoryManager;
using tirvel::appManager::RubManagerEvent;
using tirvel::display::makeRubPath;
using tirvel::display::RubManager;
using tirvel::display::RubNode;
using tirvel::display::RubPath;

namespace {

constexpr const char* kWaitSymbol = "mcWaitLoadFd";
constexpr const char* kBackgroundSymbol = "mcMainBackground";
constexpr const char* kFooterCoursSymbol = "footerCours";
// The side menu's slide in, and its nudge when it is already in.
constexpr double kMenuSlideSeconds = 0.4;
constexpr double kMenuNudgeSeconds = 0.2;

// A path as the data store keeps it: numbers stay numbers, texts stay texts.
platform::Value pathValue(const RubPath& path) {
    std::vector<platform::Value> ids;
    for (const tirvel::display::RubId& id : path) {
        ids.push_back(id.isNumber() ? platform::Value(std::stod(id.text())) : platform::Value(id.text()));
    }
    return platform::Value::array(std::move(ids));
}

std::string firstId(const RubPath& path) {
    return path.empty() ? std::string() : path.front().text();
}

void traceFailure(const platform::Status& status, const std::string& what) {
    if (!status) {
        platform::trace("error: " + what + ": " + status.error().describe());
    }
}

platform::Result<std::shared_ptr<DisplayObjectContainer>> createClip(const char* symbol) {
    return LayoutAssets::library().createAs<DisplayObjectContainer>(symbol);
}

}  // namespace

MainApp::MainApp(bool tabletLayout) : _tablet(tabletLayout) {
    platform::NativeApplication& app = platform::NativeApplication::instance();
    app.addEventListener(Event::ACTIVATE, this, &MainApp::activateApp);
    app.addEventListener(Event::DEACTIVATE, this, &MainApp::onDeactivate);
    addEventListener(Event::ADDED_TO_STAGE, this, &MainApp::onAddedToStage);
}

MainApp::~MainApp() {
    // The store only refers to the single instances while their owner lives.
    auto forget = [](auto& ref, const auto& mine) {
        if (ref == mine) {
            ref = nullptr;
        }
    };
    forget(AppData::gestCoursMenuRef, _gestCoursMenu);
    forget(AppData::headerMenuRef, _header);
    forget(AppData::footerMenuRef, _footer);
    forget(AppData::footerCoursRef, _footerCours);
    forget(AppData::popupMenuRef, _popup);
    forget(AppData::popupPrefRef, _popPref);
    forget(AppData::popupHelp, _popHelp);
    forget(AppData::popupPlayer, _popCoursPlayer);
    forget(AppData::popupDL, _popDL);
    forget(AppData::popupShareRef, _popShare);
    forget(AppData::menuLeftRef, _menuLeft);
}

void MainApp::onAddedToStage(Event& event) {
    if (event.target() == this) {
        init();
    }
}

void MainApp::init() {
    if (_started || !stage()) {
        return;
    }
    _started = true;
    auto keep = pin();
    platform::Status done = runInit();
    if (!done) {
        _startError = done.error();
        platform::trace("error: start-up stopped: " + done.error().describe());
    }
}

platform::Status MainApp::runInit() {
    removeEventListener(Event::ADDED_TO_STAGE, this, &MainApp::onAddedToStage);
    platform::NativeServices& services = platform::NativeServices::instance();
    traceFailure(services.init(), "native extensions");
    services.setupBackButton();

    timerIdle = std::make_shared<platform::Timer>(kIdleMs, 1);
    timerIdle->start();

    setUpStage();
    detectPlatform();
    AppData::defaultFont = "HelveticaNeue";
    AppData::defaultFontLight = "HelveticaNeue-Light";
    AppData::defaultBoldFont = "HelveticaNeue-Bold";
    computeRatio();
    chooseScrollerLatency();
    registerDeviceListeners();

    // Chosen at once on every device, so that the first screen finds the packs that are there.
    AppData::ini();
    if (_tablet) {
        setUpNativeServices();
    }

    if (auto built = buildScreens(); !built) {
        return built;
    }
    if (auto built = buildChrome(); !built) {
        return built;
    }
    if (auto built = buildPopups(); !built) {
        return built;
    }
    buildMenuLeft();
    dtVign = data::VignetteSerie();
    showFirstScreen();
    bootstrapProfile();
    Event resize(Event::RESIZE);
    onStageResize(resize);
    if (_tablet) {
        stage()->setFrameRate(60);
        if (services.sharingSupported()) {
            platform::trace("social sharing available");
        }
    } else {
        setUpNativeServices();
    }
    if (AppData::isIOS) {
        traceFailure(AppData::update2018(), "storage migrations");
    }
    return platform::Status::success();
}

void MainApp::setUpStage() {
    platform::Stage& s = *stage();
    s.setQuality(platform::StageQuality::Best);
    s.setAlign("TL");
    s.setScaleMode("noScale");
    if (!s.setAutoOrients(_tablet)) {
        platform::trace("error: the stage's automatic rotation could not be set");
    }
    if (!_tablet) {
        s.setFrameRate(30);
    }
    AppData::refStage = std::static_pointer_cast<platform::Stage>(s.sharedFromThis());
    if (platform::isPortrait(s.orientation())) {
        AppData::appH = s.stageHeight();
        AppData::appW = s.fullScreenWidth();
    } else {
        AppData::appH = s.fullScreenHeight();
        AppData::appW = s.stageWidth();
    }
}

void MainApp::detectPlatform() {
    platform::Stage& s = *stage();
    const auto flags =
        StartupRules::detect(platform::Capabilities::os(), platform::Capabilities::screenResolutionX(),
                             platform::Capabilities::screenResolutionY(), _tablet);
    AppData::isTabletLayout = _tablet;
    AppData::isKindle = false;
    AppData::isDesktopDebug = false;
    AppData::isIOS = flags.isIOS;
    AppData::isIphoneX = flags.isIphoneX;
    if (flags.isIOS7p) {
        if (flags.isIphoneX) {
            platform::NativeServices::instance().setStatusBarStyle("default");
        }
        AppData::isIOS7p = true;
        AppData::appH = s.fullScreenHeight();
        AppData::appW = s.fullScreenWidth();
        if (!_tablet) {
            s.setFrameRate(60);
        }
    }
    AppData::isAndroTab = !flags.isIOS;
}

void MainApp::computeRatio() {
    const platform::Stage& s = *stage();
    const double dpi = platform::Capabilities::screenDPI();
    AppData::ratio =
        _tablet ? StartupRules::tabletRatio(AppData::isIOS, dpi, s.fullScreenWidth(), s.fullScreenHeight())
                : StartupRules::handsetRatio(AppData::isIOS, dpi, s.fullScreenWidth(), s.fullScreenHeight());
}

void MainApp::chooseScrollerLatency() {
    tirvel::ui::ScrollTouchBase::setLatencyForDevice(AppData::isIOS, _tablet);
}

void MainApp::setUpNativeServices() {
    platform::NativeServices& services = platform::NativeServices::instance();
    // The second initialisation may fail on its own without consequence.
    (void)services.init();
    if (!AppData::isIOS) {
        services.setStatusBarColor(kMenuStatusBarColor);
        if (!_tablet) {
            // Wakes the soft keyboard's service once, so that the first real input is not slow.
            services.createNativeInput();
            services.focusNativeInput();
            services.removeNativeInput();
        }
    }
    platform::trace("device: " + services.deviceInfo());
}

platform::Status MainApp::buildScreens() {
    auto map = ScreenMap::declare(_tablet);
    if (!map) {
        return map.error();
    }
    xmlApp = std::move(*map);
    auto main = RubManager::create(xmlApp->rubriques());
    auto over = RubManager::create(xmlApp->surrub());
    auto fond = RubManager::create(xmlApp->fond());
    for (const auto* made : {&main, &over, &fond}) {
        if (!*made) {
            return made->error();
        }
    }
    _mainRubManager = *main;
    _surRub = *over;
    rmFond = *fond;

    auto wait = createClip(kWaitSymbol);
    if (!wait) {
        return wait.error();
    }
    _mcWaitLoad = *wait;
    if (auto fd = _mcWaitLoad->getChildByName("fd")) {
        AppUtils::changePropRatio(*fd);
    }

    auto background = createClip(kBackgroundSymbol);
    if (!background) {
        return background.error();
    }
    _fondTest = *background;
    if (_tablet) {
        _fondTest->setWidth(AppData::appW);
        _fondTest->setHeight(AppData::appH);
    }
    addChildAt(_fondTest, 0);

    _history = std::make_shared<HistoryManager>();
    _appManager = std::make_shared<AppManager>(_mainRubManager, rmFond, _history, _surRub);
    _appManager->addEventListener(AppData::ON_QCM_LAUNCH_REQUEST, this, &MainApp::launchQcm, true);
    _appManager->addEventListener(AppData::ON_GO_ORIENTATION_DEFAULT, this, &MainApp::changeOrientationRubRqt,
                                  true);
    _appManager->addEventListener(AppData::ON_GO_ORIENTATION_LANDSCAPE, this,
                                  &MainApp::changeOrientationRubRqt, true);
    _appManager->addEventListener(AppManagerEvent::ON_RUB_CHANGED, this, &MainApp::onAppManagerRubChanged);
    addChild(_appManager);
    return platform::Status::success();
}

platform::Status MainApp::buildChrome() {
    _gestCoursMenu = std::make_shared<lessons::GestCoursMenu>();
    _gestCoursMenu->addEventListener(RubManagerEvent::MAIN_GORUB, this, &MainApp::onGoRubFromGestCoursMenu);
    AppData::gestCoursMenuRef = _gestCoursMenu;

    auto header = Header::create(LayoutAssets::library());
    if (!header) {
        return header.error();
    }
    _header = *header;
    AppData::headerMenuRef = _header;
    _header->addEventListener(Header::BACK_REQUEST, this, &MainApp::headerGoBackRqt);
    for (const char* type : {Header::SHOW_PREF, Header::ON_GOHELP_REQUEST, Header::ON_GOSTATS_REQUEST}) {
        _header->addEventListener(type, this, &MainApp::onGoRqt);
    }
    addChild(_header);
    _appManager->setY(_header->currentHeigth);

    auto footer = Footer::create(LayoutAssets::library());
    if (!footer) {
        return footer.error();
    }
    _footer = *footer;
    _footer->setVisible(false);
    AppData::footerMenuRef = _footer;
    auto footerCours = createClip(kFooterCoursSymbol);
    if (!footerCours) {
        return footerCours.error();
    }
    _footerCours = *footerCours;
    _footerCours->setVisible(false);
    AppData::footerCoursRef = std::dynamic_pointer_cast<platform::Sprite>(_footerCours);
    addChild(_footerCours);
    addChild(_footer);

    // These only move or change now and then: each is drawn once into a picture and reused.
    for (platform::DisplayObject* cached : {static_cast<platform::DisplayObject*>(_header.get()),
                                            static_cast<platform::DisplayObject*>(rmFond.get()),
                                            static_cast<platform::DisplayObject*>(_footer.get())}) {
        cached->setCacheAsBitmap(true);
        cached->setCacheAsBitmapMatrix(cached->concatenatedMatrix());
    }
    return platform::Status::success();
}

platform::Status MainApp::buildPopups() {
    platform::Library& library = LayoutAssets::library();
    auto popup = Popup::create(library);
    if (!popup) {
        return popup.error();
    }
    _popup = *popup;
    AppData::popupMenuRef = _popup;
    _popup->addEventListener(Popup::ON_ABORT, this, &MainApp::closePopup);
    _popup->addEventListener(Popup::ON_VALID, this, &MainApp::closePopup);
    _popup->addEventListener(Popup::ON_SHOW_RQT, this, &MainApp::showPopup);

    auto prefs = prefs::PopPrefs::create(library);
    if (!prefs) {
        return prefs.error();
    }
    _popPref = *prefs;
    AppData::popupPrefRef = _popPref;
    _popPref->addEventListener(prefs::PopPrefs::SAVE_FAILED,
                               [](platform::Event&) {
                                   if (AppData::popupMenuRef) {
                                       AppData::popupMenuRef->show(prefs::PrefChoices::kSaveFailedTitle, "",
                                                                   "Ok", prefs::PrefChoices::kSaveFailedText,
                                                                   false, true);
                                   }
                               },
                               {false, 0, this, {}});
    _popPref->addEventListener(Popup::ON_ABORT, this, &MainApp::closePref);
    _popPref->addEventListener(Popup::ON_VALID, this, &MainApp::closePref);
    _popPref->addEventListener(Popup::ON_SHOW_RQT, this, &MainApp::showPref);

    auto help = PopHelp::create(library);
    if (!help) {
        return help.error();
    }
    _popHelp = *help;
    AppData::popupHelp = _popHelp;
    _popHelp->addEventListener(PopHelp::ON_CLOSE_RQT, this, &MainApp::closeHelp);

    auto player = lessons::PopPlayer::create(library);
    if (!player) {
        return player.error();
    }
    _popCoursPlayer = *player;
    AppData::popupPlayer = _popCoursPlayer;
    _popCoursPlayer->addEventListener(lessons::PopPlayer::ON_SHOW_RQT, this, &MainApp::showCoursPlayer);
    _popCoursPlayer->addEventListener(lessons::PopPlayer::ON_CLOSE_RQT, this, &MainApp::closeCoursPlayer);

    auto download = appdata::PopLoad::create(library);
    if (!download) {
        return download.error();
    }
    _popDL = *download;
    AppData::popupDL = _popDL;
    _popDL->addEventListener(appdata::PopLoad::ON_ABORT, this, &MainApp::closePopupDL);
    _popDL->addEventListener(appdata::PopLoad::ON_SHOW_RQT, this, &MainApp::showPopupDL);

    auto share = PopShare::create(library);
    if (!share) {
        return share.error();
    }
    _popShare = *share;
    AppData::popupShareRef = _popShare;
    _popShare->addEventListener(PopShare::ON_ABORT, this, &MainApp::closePopShare);
    _popShare->addEventListener(PopShare::ON_SHOW_RQT, this, &MainApp::showPopShare);
    return platform::Status::success();
}

void MainApp::buildMenuLeft() {
    _menuLeft = std::make_shared<MenuLeft>(LayoutAssets::library());
    _menuLeft->setY(_header->height());
    AppData::menuLeftRef = _menuLeft;
    if (_tablet) {
        _menuLeft->addEventListener(events::MenuLeftEvent::SHOW_ME, this, &MainApp::showMenuLeft);
    }
}

void MainApp::showFirstScreen() {
    traceFailure(_appManager->goRub(makeRubPath({"2"})), "the main menu");
}

void MainApp::bootstrapProfile() {
    const platform::Value& users = AppData::getUserList();
    if (users.elements().empty()) {
        traceFailure(AppData::createUser("hello", ""), "the first profile");
    }
    // Profile 1 while it is listed; once it has been deleted, the first profile listed.
    int id = 1;
    const auto& listed = AppData::getUserList().elements();
    bool oneListed = false;
    for (const platform::Value& user : listed) {
        oneListed = oneListed || user.get("id").looseEquals(platform::Value(1));
    }
    if (!oneListed && !listed.empty()) {
        id = listed.front().get("id").asInt(1);
    }
    traceFailure(AppData::setCurrentUserData(id), "profile " + std::to_string(id));
}

void MainApp::activateApp(Event&) {
    platform::NativeApplication& app = platform::NativeApplication::instance();
    app.removeEventListener(Event::ACTIVATE, this, &MainApp::activateApp);
    app.addEventListener(platform::KeyboardEvent::KEY_DOWN, this, &MainApp::onNativeKeyEvent);
    app.setSystemIdleMode(platform::NativeApplication::KEEP_AWAKE);
    app.setExecuteInBackground(true);
    app.activate();
    // A run keeps its own rate: the return that follows in this activation decides it, and
    // must be able to tell the quiz engine's resume from this.
    if (stage() && !runOnDisplay()) {
        stage()->setFrameRate(_tablet && !_qcmLauncher ? 60 : 30);
    }
}

// Screen changes.

void MainApp::onAppManagerRubChanged(AppManagerEvent& event) {
    tirvel::display::RubPathPtr path = event.path();
    if (!path) {
        return;
    }
    auto keep = pin();
    const RubPath current = *path;
    AppData::currentRubId = pathValue(current);
    setHeaderFooter();
    const std::string first = firstId(current);
    if (first == "4" || first == "10") {
        if (_tablet && first == "4") {
            _gestCoursMenu->goRub(current);
            if (current.size() > 1 && current[1].text() == "0") {
                listenToSideMenuPicks(true);
            }
        }
        if (first == "4" && AppData::mediaDB && !AppData::isCoursDbLoaded) {
            checkCoursLoaded();
        }
    } else {
        listenToSideMenuPicks(false);
    }
    _footerCours->setVisible(first == "10");
    // The home picture behind the profile picker and the main menu, the plain background
    // elsewhere; the layer stays put when it already shows the one asked for.
    RubPath fondPath{first == "1" || first == "2" ? "2" : "1"};
    if (auto moved = rmFond->goRub(fondPath); !moved) {
        platform::trace("error: background layer: " + moved.error().describe());
    }
    if (_tablet && first == "2" && AppData::isAndroTab && AppData::fileDirectory.empty()) {
        AppData::getAndroStoragePath();
    }
    removeShown(_popHelp.get());
}

void MainApp::setHeaderFooter() {
    RubPath current;
    if (AppData::currentRubId.isArray()) {
        for (const platform::Value& id : AppData::currentRubId.elements()) {
            current.push_back(id.isNumber() ? tirvel::display::RubId(id.asNumber())
                                            : tirvel::display::RubId(id.asString()));
        }
    }
    const RubNode node = returnRubData(current);
    std::string backLabel;
    const bool hasBack = _history->checkBackAvailable();
    if (hasBack) {
        const RubNode back = returnRubData(*_history->getBack(true));
        backLabel =
            back.hasAttribute("backtitle") ? back.attribute("backtitle") : back.attribute("maintitle");
    }
    _header->setData(backLabel, node.attribute("maintitle"), hasBack);
    _header->setHeaderBt(node.attribute("footer"));
    _footer->setFooter(node.attribute("footer"));
}

RubNode MainApp::returnRubData(const RubPath& path) const {
    return xmlApp->returnRubData(path);
}

void MainApp::headerGoBackRqt(Event&) {
    if (_tablet && AppData::currentRubId.isArray() && !AppData::currentRubId.elements().empty() &&
        AppData::currentRubId.elements().front().looseEquals(platform::Value(10)) &&
        AppData::appH > AppData::appW && _menuLeft->parent() != this) {
        _menuLeft->showMe(true);
        return;
    }
    traceFailure(_appManager->goBack(), "back");
}

void MainApp::onGoRqt(Event& event) {
    const std::string& type = event.type();
    if (type == Header::ON_GOHELP_REQUEST) {
        showHelp(event);
    } else if (type == Header::ON_GOSTATS_REQUEST) {
        traceFailure(_appManager->goRub(makeRubPath({"6", "1"}), true), "statistics");
    } else if (type == Header::SHOW_PREF) {
        traceFailure(_appManager->showSurRub(makeRubPath({"1"})), "preferences");
    }
}

void MainApp::onGoRubFromGestCoursMenu(RubManagerEvent& event) {
    tirvel::display::RubPathPtr path = event.path();
    if (!path) {
        return;
    }
    traceFailure(_appManager->goRub(path, firstId(*path) == "10"), "lesson move");
}

void MainApp::changeOrientationRubRqt(Event& event) {
    if (_qcmLauncher) {
        return;
    }
    changeOrientation(event.type() == AppData::ON_GO_ORIENTATION_LANDSCAPE);
}

void MainApp::changeOrientation(bool landscape) {
    _appManager->setY(landscape ? 0 : _header->currentHeigth);
    _header->setVisible(!landscape);
    _fondTest->setVisible(!landscape);
}

void MainApp::listenToSideMenuPicks(bool listen) {
    if (listen == _listeningToPicks) {
        return;
    }
    _listeningToPicks = listen;
    if (listen) {
        _menuLeft->addEventListener(events::MenuLeftEvent::ON_MENU_CHANGE, _gestCoursMenu.get(),
                                    &lessons::GestCoursMenu::onMenuLeftEvent);
    } else {
        _menuLeft->removeEventListener(events::MenuLeftEvent::ON_MENU_CHANGE, _gestCoursMenu.get(),
                                       &lessons::GestCoursMenu::onMenuLeftEvent);
    }
}

void MainApp::showMenuLeft(events::MenuLeftEvent& event) {
    const bool show = event.value().asBool();
    const bool shown = _menuLeft->parent() == this;
    if (!show) {
        removeShown(_menuLeft.get());
        return;
    }
    platform::TweenOptions options;
    options.easing = platform::Easing::cubicOut;
    if (shown) {
        _menuLeft->setX(-_menuLeft->width() / 2);
        options.duration = kMenuNudgeSeconds;
    } else {
        if (_popCoursPlayer->parent() == this) {
            addChildAt(_menuLeft, getChildIndex(_popCoursPlayer.get()));
        } else {
            addChild(_menuLeft);
        }
        _menuLeft->setX(-_menuLeft->width());
        options.duration = kMenuSlideSeconds;
    }
    platform::Tween::to(_menuLeft, {{"x", 0}}, options);
}

// Popup hosting.

void MainApp::addOnTop(const std::shared_ptr<platform::DisplayObject>& popup) {
    addChild(popup);
}

void MainApp::removeShown(platform::DisplayObject* popup) {
    if (popup && popup->parent() == this) {
        removeChild(popup);
    }
}

void MainApp::showPopup(Event&) {
    addOnTop(_popup);
}

void MainApp::closePopup(Event&) {
    removeShown(_popup.get());
}

void MainApp::showPref(Event&) {
    addOnTop(_popPref);
}

void MainApp::closePref(Event&) {
    removeShown(_popPref.get());
}

void MainApp::showHelp(Event&) {
    addOnTop(_popHelp);
}

void MainApp::closeHelp(Event&) {
    removeShown(_popHelp.get());
}

void MainApp::showCoursPlayer(Event&) {
    for (platform::DisplayObject* chrome : {static_cast<platform::DisplayObject*>(_header.get()),
                                            static_cast<platform::DisplayObject*>(_appManager.get()),
                                            static_cast<platform::DisplayObject*>(_fondTest.get()),
                                            static_cast<platform::DisplayObject*>(_footerCours.get())}) {
        chrome->setVisible(false);
    }
    addOnTop(_popCoursPlayer);
}

void MainApp::closeCoursPlayer(Event&) {
    for (platform::DisplayObject* chrome : {static_cast<platform::DisplayObject*>(_header.get()),
                                            static_cast<platform::DisplayObject*>(_appManager.get()),
                                            static_cast<platform::DisplayObject*>(_fondTest.get()),
                                            static_cast<platform::DisplayObject*>(_footerCours.get())}) {
        chrome->setVisible(true);
    }
    removeShown(_popCoursPlayer.get());
    if (!_qcmLauncher) {
        changeOrientation(false);
    }
}

void MainApp::showPopupDL(Event&) {
    addOnTop(_popDL);
}

void MainApp::closePopupDL(Event&) {
    removeShown(_popDL.get());
}

void MainApp::showPopShare(Event&) {
    addOnTop(_popShare);
}

void MainApp::closePopShare(Event&) {
    removeShown(_popShare.get());
}

}  // namespace shell
