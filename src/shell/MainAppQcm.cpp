// The document object's side of a quiz run: the launch request, the pack checks and the
// download prompts, the preparation behind the waiting screen, and the close.
#include <string>
#include <utility>

#include "platform/core/TraceLog.h"
#include "platform/device/NativeServices.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PopLoad.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"
#include "src/shell/LaunchRules.h"
#include "src/shell/MainApp.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/Popup.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/display/RubId.h"

namespace shell {

using appdata::AppData;
using appdata::PopLoad;
using platform::Event;

namespace {

constexpr const char* kCoursPackFile = "scours.cdb";
constexpr const char* kQuitEvent = "qcm_quit_back_to_main";
constexpr const char* kQuitAndGoStatsEvent = "qcm_quit_and_gostats";
constexpr const char* kShowHelpEvent = "qcmShowHelpRequest";
// Download purposes (the data store's refCurrentDL).
constexpr const char* kTest = "test";
constexpr const char* kAutoAll = "autoAll";
constexpr const char* kLaunchAfterComplete = "LaunchAfterComplete";

IQcmLauncher::Maker& launcherMaker() {
    static IQcmLauncher::Maker maker;
    return maker;
}

platform::Value resolvedSerieId() {
    std::shared_ptr<appdata::CurrentUserData> profile = AppData::currentUserData();
    return LaunchRules::resolvedSerieId(
        AppData::modeSerie, AppData::idSerieSelected,
        profile ? profile->obStats.get("tabSerieHistoBase") : platform::Value());
}

void traceFailure(const platform::Status& status, const std::string& what) {
    if (!status) {
        platform::trace("error: " + what + ": " + status.error().describe());
    }
}

}  // namespace

void MainApp::setQcmLauncherMaker(IQcmLauncher::Maker maker) {
    launcherMaker() = std::move(maker);
}

// The launch request.

void MainApp::launchQcm(Event&) {
    evaluateLaunch();
}

void MainApp::evaluateLaunch() {
    // One run at a time: the waiting screen covers the screens during the preparation, but a
    // second request could still come from code.
    if (_qcmLauncher) {
        platform::trace("quiz launch ignored: a run is already under way");
        return;
    }
    const platform::Value id = resolvedSerieId();
    const bool present = AppData::checkDbSerie(id);
    const bool enough = LaunchRules::packsEnough(AppData::modeSerie, AppData::mediaDB, AppData::tabIdSerieDb);
    if (present && enough) {
        prepareQcm();
    } else if (!enough) {
        AppData::refCurrentDL = kAutoAll;
        listenToDialog(true);
        _popup->show("Chargement", "Annuler", "Charger",
                     "Au premier lancement, il est nécessaire de charger les tests disponibles.");
    } else {
        AppData::refCurrentDL = kTest;
        _popDL->show(LaunchRules::packIdText(id));
        listenToDownload(true, false);
    }
}

// The preparation: the launcher goes on the display beneath the waiting screen, which is drawn
// for two frames before the launcher's synchronous work blocks the loop.

void MainApp::prepareQcm() {
    const IQcmLauncher::Maker& maker = launcherMaker();
    if (!maker) {
        platform::trace("error: quiz launch: no quiz launcher is wired in this build");
        return;
    }
    std::shared_ptr<IQcmLauncher> launcher = maker();
    if (!launcher) {
        platform::trace("error: quiz launch: the launcher could not be made");
        return;
    }
    const platform::Stage& s = *stage();
    if (auto ico = _mcWaitLoad->getChildByName("ico")) {
        ico->setX((s.stageWidth() - ico->width()) / 2);
        ico->setY((s.stageHeight() - ico->height()) / 2);
    }
    _mcWaitLoad->addEventListener(Event::ADDED_TO_STAGE, this, &MainApp::waitLaunch);
    _qcmLauncher = launcher;
    addChild(launcher->display());
    if (auto fd = _mcWaitLoad->getChildByName("fd")) {
        fd->setY(_header->currentHeigth);
        fd->setWidth(AppData::appW);
        fd->setHeight(AppData::appH);
    }
    launcher->waitForIt() = 0;
    addChild(_mcWaitLoad);
    _header->setData("Retour", "Chargement", true, false, true);
    _footer->showCtMenu(false);
}

void MainApp::waitLaunch(Event& event) {
    if (event.target() != _mcWaitLoad.get()) {
        return;
    }
    _mcWaitLoad->removeEventListener(Event::ADDED_TO_STAGE, this, &MainApp::waitLaunch);
    addEventListener(Event::ENTER_FRAME, this, &MainApp::iniQcm);
}

void MainApp::iniQcm(Event&) {
    // Kept alive through its own start, which may close the run.
    std::shared_ptr<IQcmLauncher> launcher = _qcmLauncher;
    if (!launcher) {
        removeEventListener(Event::ENTER_FRAME, this, &MainApp::iniQcm);
        return;
    }
    int& frames = launcher->waitForIt();
    if (frames < 2) {
        ++frames;
        return;
    }
    auto keep = pin();
    removeEventListener(Event::ENTER_FRAME, this, &MainApp::iniQcm);
    listenToLauncher(true);
    for (platform::DisplayObject* shown : {static_cast<platform::DisplayObject*>(_header.get()),
                                           static_cast<platform::DisplayObject*>(_appManager.get()),
                                           static_cast<platform::DisplayObject*>(_fondTest.get()),
                                           static_cast<platform::DisplayObject*>(_footerCours.get())}) {
        shown->setVisible(false);
    }
    if (_tablet) {
        _menuLeft->setVisible(false);
    }
    removeShown(_appManager.get());
    addChild(launcher->display());
    launcher->loadSerieConfAndLaunch();
    addEventListener(Event::ENTER_FRAME, this, &MainApp::removeMcWait);
    if (_qcmLauncher) {
        stage()->setFrameRate(5);
        setStatusBarColor(kRunStatusBarColor);
    }
}

void MainApp::removeMcWait(Event&) {
    removeEventListener(Event::ENTER_FRAME, this, &MainApp::removeMcWait);
    removeShown(_mcWaitLoad.get());
}

void MainApp::listenToLauncher(bool listen) {
    const std::shared_ptr<platform::Sprite> view = _qcmLauncher->display();
    if (listen) {
        view->addEventListener(kQuitEvent, this, &MainApp::closeQcm);
        view->addEventListener(kQuitAndGoStatsEvent, this, &MainApp::closeQcm);
        view->addEventListener(kShowHelpEvent, this, &MainApp::showHelp);
    } else {
        view->removeEventListener(kQuitEvent, this, &MainApp::closeQcm);
        view->removeEventListener(kQuitAndGoStatsEvent, this, &MainApp::closeQcm);
        view->removeEventListener(kShowHelpEvent, this, &MainApp::showHelp);
    }
}

// The close: the screen tree and the chrome come back in their order, beneath whatever else is
// open (the side menu, a popup), with the menu's rate and colour.

void MainApp::closeQcm(Event& event) {
    if (!_qcmLauncher) {
        return;
    }
    auto keep = pin();
    const bool goStats = event.type() == kQuitAndGoStatsEvent;
    listenToLauncher(false);
    removeShown(_header.get());
    removeShown(_qcmLauncher->display().get());
    addChildAt(_appManager, getChildIndex(_footerCours.get()));
    for (platform::DisplayObject* shown : {static_cast<platform::DisplayObject*>(_header.get()),
                                           static_cast<platform::DisplayObject*>(_appManager.get()),
                                           static_cast<platform::DisplayObject*>(_fondTest.get())}) {
        shown->setVisible(true);
    }
    if (_tablet) {
        _menuLeft->setVisible(true);
    }
    addChild(_header);
    removeShown(_footer.get());
    _footer->showCtMenu(true);
    setHeaderFooter();
    addChild(_footer);
    if (_screensNeedLayout) {
        _screensNeedLayout = false;
        layOut(stage()->stageWidth(), stage()->stageHeight());
    }
    // The launcher may be inside its own code now (a launch that fails closes from its start):
    // it goes once this turn is over.
    _closedLauncher = std::move(_qcmLauncher);
    platform::mainLoop().cancel(_releaseLauncher);
    _releaseLauncher = platform::mainLoop().callLater(
        0, [this] { _closedLauncher.reset(); }, lifeToken());
    stage()->setFrameRate(menuFrameRate());
    if (goStats) {
        // The tablet's screen map names the path with text ids; the screen is the same.
        traceFailure(_appManager->goRub(_tablet ? tirvel::display::makeRubPath({"6", "1"})
                                                : tirvel::display::makeRubPath({6, 1})),
                     "statistics");
    }
    setStatusBarColor(kMenuStatusBarColor);
}

void MainApp::setStatusBarColor(uint32_t rgb) {
    // Where the platform has no status-bar colour the call does nothing.
    platform::NativeServices::instance().setStatusBarColor(rgb);
}

// The lesson pack's presence, on the first visit of the lessons.

void MainApp::checkCoursLoaded() {
    auto names = AppData::fileDirectory.empty()
                     ? platform::Result<std::vector<std::string>>::failure("not-ready", "no pack folder")
                     : platform::FileSystem::list(AppData::fileDirectory);
    if (names) {
        for (const std::string& name : *names) {
            if (name.find(kCoursPackFile) != std::string::npos) {
                AppData::isCoursDbLoaded = true;
            }
        }
    } else if (_tablet) {
        AppData::getAndroStoragePath();
    }
    if (AppData::isCoursDbLoaded) {
        return;
    }
    AppData::refCurrentDL = PopLoad::kCoursId;
    _popDL->show(PopLoad::kCoursId);
    listenToDownload(true);
}

// The download prompts. Every answer of the dialog first stops listening to the dialog; an
// abort of the download popup that this machine hears first stops listening to the popup. The
// popup's other listeners stay, so that its later outcomes are handled by the purpose current
// then (a load-all started from a one-series popup ends in the success dialog).

void MainApp::gestDbSerieLoading(Event& event) {
    auto keep = pin();
    const std::string type = event.type();
    const std::string purpose = AppData::refCurrentDL;
    const bool cours = purpose == PopLoad::kCoursId;
    if (type == Popup::ON_VALID || type == Popup::ON_ABORT) {
        listenToDialog(false);
    }
    if (type == PopLoad::ON_COMPLETE) {
        removeShown(_popDL.get());
        if (purpose == kTest) {
            evaluateLaunch();
        } else if (purpose == kAutoAll) {
            AppData::refCurrentDL = kLaunchAfterComplete;
            listenToDialog(true);
            _popup->show("Chargement", "Annuler", "Démarrer", "Chargement terminé avec succès");
        } else if (cours) {
            AppData::isCoursDbLoaded = true;
        }
    } else if (type == PopLoad::ON_ERROR) {
        showErrorPrompt();
    } else if (type == Popup::ON_VALID) {
        if (purpose == kTest) {
            _popDL->show(LaunchRules::packIdText(resolvedSerieId()));
        } else if (purpose == kAutoAll) {
            _popDL->show("", true);
            listenToDownload(true);
        } else if (purpose == kLaunchAfterComplete) {
            evaluateLaunch();
        } else if (cours) {
            _popDL->show(PopLoad::kCoursId);
        }
    } else if (type == Popup::ON_ABORT) {
        removeShown(_popDL.get());
        if (cours) {
            traceFailure(_appManager->goBack(), "back from the lessons");
        }
    } else if (type == PopLoad::ON_ABORT) {
        listenToDownload(false);
        if (cours) {
            traceFailure(_appManager->goBack(), "back from the lessons");
        }
    }
}

void MainApp::showErrorPrompt() {
    listenToDialog(true);
    _popup->show(
        "Erreur chargement", "Annuler", "Reprendre",
        "Le chargement a été interrompu, vérifier votre connexion et l'espace de stockage disponible "
        "sur votre appareil");
}

void MainApp::listenToDialog(bool listen) {
    for (const char* type : {Popup::ON_VALID, Popup::ON_ABORT}) {
        if (listen) {
            _popup->addEventListener(type, this, &MainApp::gestDbSerieLoading);
        } else {
            _popup->removeEventListener(type, this, &MainApp::gestDbSerieLoading);
        }
    }
}

void MainApp::listenToDownload(bool listen, bool abortToo) {
    for (const char* type : {PopLoad::ON_COMPLETE, PopLoad::ON_ERROR, PopLoad::ON_ABORT}) {
        if (type == PopLoad::ON_ABORT && !abortToo) {
            continue;
        }
        if (listen) {
            _popDL->addEventListener(type, this, &MainApp::gestDbSerieLoading);
        } else {
            _popDL->removeEventListener(type, this, &MainApp::gestDbSerieLoading);
        }
    }
}

}  // namespace shell
