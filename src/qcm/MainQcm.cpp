#include "src/qcm/MainQcm.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <functional>

#include "platform/clip/Library.h"
#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/device/Capabilities.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "src/appdata/DataError.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/DataEchange.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace qcm {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool containsAny(const std::string& text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return text.find(part) != std::string::npos; });
}

// One release step of the wash: a failure is written to the trace log and the next step runs.
void washStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        platform::trace(std::string("wash ") + failure.what());
    }
}

}  // namespace

MainQcm::MainQcm() : mcConteneur(std::make_shared<platform::Sprite>()) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &MainQcm::onAddedToStage);
    addChild(mcConteneur);
}

MainQcm::MainQcm(platform::Library& pLibrary, modules::IQcmViews& pViews) : MainQcm() {
    _library = &pLibrary;
    _views = &pViews;
    auto wait = pLibrary.create("mcWaitLoad");
    if (wait) {
        mcWait = *wait;
    } else {
        platform::trace("error: the quiz's waiting clip: " + wait.error().describe());
        mcWait = std::make_shared<platform::Sprite>();
    }
    mvConnect = std::make_shared<qcmdata::DataEchange>(gatewayDefault, kServiceName);
}

MainQcm::~MainQcm() {
    if (engine) {
        engine->removeEventListenersOf(this);
    }
}

std::string MainQcm::runMode(const qcmdata::Config& pConfig) {
    if (pConfig.getSetting("diapoUnique").asBool()) {
        return "diapoUnique";
    }
    if (pConfig.getSetting("historique").asBool()) {
        return "historique";
    }
    return "normal";
}

platform::Status MainQcm::ini(const std::string& pConf, const std::string& pSerie, platform::Value pHisto,
                              bool pMediaDB, bool pIsKindle, const std::string& pFolder) {
    if (!_library || !_views) {
        return platform::Status::failure("no-views", "the host was made without its library and views");
    }
    auto conf = qcmdata::Config::parse(pConf);
    if (!conf) {
        return platform::Status::failure("bad-conf", conf.error().describe());
    }
    auto serie = qcmdata::SerieXml::parse(pSerie);
    if (!serie) {
        return platform::Status::failure(appdata::DataError::BAD_SERIE, serie.error().describe());
    }
    if (!pMediaDB) {
        return platform::Status::failure("packs-off", "the media of a run come from the content packs only");
    }
    qcmConf = std::make_shared<const qcmdata::Config>(std::move(*conf));
    for (const char* method :
         {"getSerie", "sendToMoniteur", "sendUserStats", "getUserStats", "refreshSession"}) {
        mvConnect->_methodesRef[method] = qcmConf->getEchangeMethodes(method).asString();
    }
    utilisateur = std::make_shared<qcmdata::User>(qcmConf->getUserInfo("prenom").asString());
    xmlserie = std::make_shared<const qcmdata::SerieXml>(std::move(*serie));
    fileDirectory = pFolder;
    mediasL = std::make_shared<MediasLoader>(qcmConf->getSetting("urlBaseDiapos").asString(),
                                             qcmConf->getSetting("urlBaseModules").asString());
    if (isTabletLayout) {
        isKindle = pIsKindle;
    }
    onRessourceLoaded(std::move(pHisto));
    return {};
}

void MainQcm::onRessourceLoaded(platform::Value pHisto) {
    auto lib = _library->createAs<platform::DisplayObjectContainer>("QcmLib");
    if (lib) {
        mcLib = *lib;
    } else {
        platform::trace("error: the quiz's library clip: " + lib.error().describe());
        mcLib = std::make_shared<platform::Sprite>();
    }
    mediasL->ressourceElements.lib = mcLib;
    mcLib->setVisible(false);
    mcConteneur->addChild(mcLib);
    mcConteneur->addChild(mcWait);
    if (qcmConf->getSetting("collectif").asBool()) {
        // No classroom engine is part of this application: the question loop plays the series.
        platform::trace("quiz: \"collectif\" is set; the series plays in the question loop");
    }
    engine = std::make_shared<MainQcmEngine>(mcConteneur, mcLib, qcmConf, mvConnect, utilisateur, xmlserie,
                                             mediasL, *_library, *_views, std::move(pHisto));
    engine->addEventListener(MainQcmEngine::SEND_STATS, this, &MainQcm::onSendStats);
    engine->addEventListener(MainQcmEngine::CLOSE_QCM_NOW, this, &MainQcm::onCloseQcmNow);
    engine->addEventListener(QCM_QUIT_AND_GOSTATS, this, &MainQcm::onQuitAndGoStats);
    engine->addEventListener(MainQcmEngine::LOAD_FAILED, this, &MainQcm::onLoadFailed);
    engine->affFond("fondQcmBase");
    _mode = runMode(*qcmConf);
    engine->preload(_mode);
    if (!engine) {
        return;  // closed while preloading
    }
    if (platform::DisplayObjectPtr intro = mediasL->ressourceElements.intro) {
        intro->addEventListener(
            "launchRqt", [this](platform::Event&) { checkAndLaunch(); },
            platform::ListenerOptions{false, 0, this, lifeToken()});
        mcConteneur->addChild(intro);
        dispatchEvent(QCM_ENGINE_READY);
    } else {
        checkAndLaunch();
    }
}

void MainQcm::checkAndLaunch(platform::Event*) {
    if (!engine) {
        return;
    }
    if (platform::DisplayObjectPtr intro = mediasL ? mediasL->ressourceElements.intro : nullptr) {
        intro->removeEventListenersOf(this);
        mcConteneur->removeChild(intro);
    }
    if (engine->isPreloaded) {
        launch();
    } else {
        engine->addEventListener(MainQcmEngine::PRELOAD_OK, this, &MainQcm::onPreloadWaitOk);
    }
}

void MainQcm::onPreloadWaitOk(platform::Event&) {
    engine->removeEventListener(MainQcmEngine::PRELOAD_OK, this, &MainQcm::onPreloadWaitOk);
    dispatchEvent(QCM_ENGINE_READY);
    launch();
}

void MainQcm::launch() {
    if (!engine) {
        return;
    }
    mcLib->setVisible(true);
    const std::shared_ptr<MainQcmEngine> running = engine;
    running->launch(_mode);
    if (mcWait && mcWait->parent() == mcConteneur.get()) {
        mcConteneur->removeChild(mcWait);
    }
}

void MainQcm::onSendStats(platform::Event&) {
    // A copy: the store may change the record it is given (the oral theme codes), the results
    // show the run's own.
    statsToRecord = engine->utilisateur->getStatsToSend();
    dispatchEvent(QCM_SENDS_STATS_REQUEST);
    if (engine) {
        engine->showStats("");
    }
}

void MainQcm::onCloseQcmNow(platform::Event&) {
    wash();
    dispatchEvent(QCM_QUIT);
}

void MainQcm::onQuitAndGoStats(platform::Event&) {
    wash();
    dispatchEvent(QCM_QUIT_AND_GOSTATS);
}

void MainQcm::onLoadFailed(platform::Event& pEvent) {
    dispatchEvent(platform::Event(QCM_LOAD_FAILED, pEvent.data));
}

void MainQcm::wash() {
    washStep([&] {
        if (mediasL) {
            mediasL->ressourceElements.lib = nullptr;
        }
    });
    washStep([&] {
        if (mediasL) {
            mediasL->ressourceElements = {};
        }
    });
    washStep([&] {
        if (mediasL) {
            std::vector<int> ids;
            for (const auto& [id, element] : mediasL->diapoElements) {
                ids.push_back(id);
            }
            for (int id : ids) {
                mediasL->clearDiapo(id);
            }
        }
    });
    washStep([&] {
        if (mediasL) {
            mediasL->cmlDiapoArray.clear();
        }
    });
    washStep([&] { mediasL.reset(); });
    washStep([&] {
        if (engine) {
            engine->removeEventListenersOf(this);
            // The engine is still sending its close event: it goes on the next turn, or with
            // the host when that comes first.
            _releasedEngine = std::move(engine);
            platform::mainLoop().callLater(
                0, [this] { _releasedEngine.reset(); }, lifeToken());
        }
    });
}

void MainQcm::setAppDim(int pW, int pH, double pRatio, const std::string& pFont,
                        const std::string& pBoldFont) {
    appW = pW;
    appH = pH;
    ratio = pRatio;
    defaultFont = pFont;
    defaultBoldFont = pBoldFont;
}

MainQcm::DeviceFlags MainQcm::detectDevice(std::string_view pOs, int pResolutionX, int pResolutionY,
                                           bool pTabletLayout) {
    const std::string os = lowerCase(pOs);
    DeviceFlags flags;
    flags.isIOS = containsAny(os, {"ipad", "iphone", "ipod"});
    flags.ios7rustine = flags.isIOS && !containsAny(os, {" 6.", " 5.", " 4."});
    const int longer = std::max(pResolutionX, pResolutionY);
    flags.isIphoneX =
        !pTabletLayout && flags.ios7rustine && (longer == 1792 || longer == 2436 || longer == 2688);
    return flags;
}

void MainQcm::onAddedToStage(platform::Event&) {
    platform::Stage* stage = this->stage();
    if (!stage) {
        return;
    }
    stage->setQuality(platform::StageQuality::Best);
    stage->setAlign("TL");
    stage->setScaleMode("noScale");
    if (mcWait) {
        mcWait->setX(stage->stageWidth() / 2 - mcWait->width() / 2);
        mcWait->setY(stage->stageHeight() / 2 - mcWait->height() / 2);
    }
    refStage = std::static_pointer_cast<platform::Stage>(stage->pin());
    const DeviceFlags found =
        detectDevice(platform::Capabilities::os(), platform::Capabilities::screenResolutionX(),
                     platform::Capabilities::screenResolutionY(), isTabletLayout);
    // The flags are only ever raised.
    isIOS = isIOS || found.isIOS;
    ios7rustine = ios7rustine || found.ios7rustine;
    isIphoneX = isIphoneX || found.isIphoneX;
}

void MainQcm::reset() {
    appW = 0;
    appH = 0;
    ratio = 1;
    defaultFont.clear();
    defaultBoldFont.clear();
    refMskY = 0;
    refStage.reset();
    fileDirectory.clear();
    helpID = platform::Value::array({0, 0});
    isIOS = false;
    ios7rustine = false;
    isIphoneX = false;
    isKindle = false;
    isTabletLayout = false;
    fautesTot = 0;
    sndPrefVolumeStatus = true;
    isDesktopDebug = false;
}

}  // namespace qcm
