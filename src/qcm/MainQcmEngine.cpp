/*
 * Drives a quiz run from the first media load to the last answer: it builds the screen modules,
 * wires their events to its handlers and moves between showing a question and showing its
 * correction. After preload and launch, a question ends by a validation or a time-out, which
 * records the answer in utilisateur and leads to the correction or the next question. Both steps
 * first ask checkDiapoLoaded for their media; when these are not there yet the step returns, and
 * waitOnDiapoLoaded runs it again later. etatAct, _questionLive and the Listening handles are
 * shared by the handlers and decide which late events still count.
 */
#include "src/qcm/MainQcmEngine.h"

#include <cmath>
#include <string>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/FullScreenEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOrientationEvent.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/modules/IMonit.h"
#include "src/modules/IQcmViews.h"
#include "src/modules/IResultatQcm.h"
#include "src/modules/ISurfaceDiapo.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/modules/ITimerQ.h"
#include "src/modules/events/MonitEvent.h"
#include "src/qcm/ConfirmQuit.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcm/QcmUtils.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/DataEchange.h"
#include "src/qcmdata/Diapo.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace qcm {

using modules::ISurfaceDiapo;
using modules::ISurfaceTexte;
using modules::ITimerQ;
using platform::DisplayObjectPtr;
using platform::Event;
using platform::MovieClip;
using platform::Value;

namespace {

// The tool bar's button names, as the presets list them.
constexpr const char* kButtons[] = {"btNextQ",          "btValidUserRqt",    "mcVolume",      "btSwitchSound",
                                    "btSwitchQuestRep", "btSwitchPlayPause", "btCocheTjCorr", "btDiapoPrec",
                                    "btDiapoSuiv",      "btResultat",        "btQuit",        "btAide",
                                    "btMonit"};

bool isHandset() {
    return !MainQcm::isTabletLayout;
}

// A media name of a slide: a video when it names an MP4, played from the part after its first "/".
std::string videoFile(const std::string& pName) {
    return qcmdata::Diapo::packFileName(pName);
}

// Reads a stored answer back into letters, the counterpart of toValue: index 0 is A and index 3 is
// D in both.
std::array<bool, 4> toLetters(const Value& pBooleans) {
    std::array<bool, 4> letters{};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        letters[i] = pBooleans.at(i).asBool();
    }
    return letters;
}

Value toValue(const std::array<bool, 4>& pLetters) {
    return Value::array({pLetters[0], pLetters[1], pLetters[2], pLetters[3]});
}

}  // namespace

// --- Rules ---

std::array<bool, 4> MainQcmEngine::rightLetters(std::string_view pBrps) {
    // Index 0 stands for A, so "AC" gives {true, false, true, false}. Only the first four
    // characters are read, anything other than a capital A to D is skipped, and an empty text
    // gives no right letter.
    std::array<bool, 4> right{};
    for (char c : pBrps.substr(0, 4)) {
        if (c >= 'A' && c <= 'D') {
            right[static_cast<std::size_t>(c - 'A')] = true;
        }
    }
    return right;
}

// The inverse of rightLetters: {true, false, true, false} gives "AC", always in alphabetical
// order, and no ticked letter gives an empty text.
std::string MainQcmEngine::answerText(const std::array<bool, 4>& pAnswer) {
    std::string text;
    for (std::size_t i = 0; i < pAnswer.size(); ++i) {
        if (pAnswer[i]) {
            text += static_cast<char>('A' + i);
        }
    }
    return text;
}

MainQcmEngine::Presets MainQcmEngine::buildPresets(bool pOutilTjrsCorriger, bool pMoniteur) {
    // One column per preset, in the order of kButtons.
    struct Column {
        const char* name;
        // One flag per name in kButtons, matched by position. A new button needs its name there, a
        // larger size here and a value in each column at the same index, otherwise the flags shift
        // onto the wrong buttons.
        std::array<bool, 13> on;
    };
    // The first flag opens btCocheTjCorr in "quest" and "rep"; the second opens btMonit in "rep"
    // and "corrResult". The other cells are fixed. btValidUserRqt is off in each preset because
    // the text zone's events switch it on and off.
    const bool t = pOutilTjrsCorriger;
    const bool m = pMoniteur;
    const Column columns[] = {
        {"quest", {false, false, false, true, false, false, t, false, false, false, true, true, false}},
        {"rep", {true, false, false, true, true, true, t, false, false, false, true, true, m}},
        {"ecranResult",
         {false, false, false, false, false, false, false, false, false, false, false, false, false}},
        {"corrResult", {false, false, false, true, true, true, false, true, true, true, false, true, m}},
        {"wait", {false, false, false, false, false, false, false, false, false, false, false, true, false}},
    };
    Presets presets;
    // Turns each column into a map from button name to state: index 10 of "quest" is true, so
    // presets["quest"]["btQuit"] is true, while "wait" leaves only btAide on.
    for (const Column& column : columns) {
        modules::IOutils::Preset& preset = presets[column.name];
        for (std::size_t i = 0; i < column.on.size(); ++i) {
            preset[kButtons[i]] = column.on[i];
        }
    }
    return presets;
}

// --- Construction ---

MainQcmEngine::MainQcmEngine(platform::DisplayObjectContainerPtr pConteneur,
                             platform::DisplayObjectContainerPtr pLib,
                             std::shared_ptr<const qcmdata::Config> pConfig,
                             std::shared_ptr<qcmdata::DataEchange> pGestData,
                             std::shared_ptr<qcmdata::User> pUtilisateur,
                             std::shared_ptr<const qcmdata::SerieXml> pXmlSerie,
                             std::shared_ptr<MediasLoader> pMedias, platform::Library& pLibrary,
                             modules::IQcmViews& pViews, Value pIphoneHisto)
    : _iphoneHisto(std::move(pIphoneHisto)),
      conteneur(std::move(pConteneur)),
      lib(std::move(pLib)),
      config(std::move(pConfig)),
      utilisateur(std::move(pUtilisateur)),
      xmlSerie(std::move(pXmlSerie)),
      medias(std::move(pMedias)),
      gestData(std::move(pGestData)),
      _library(pLibrary),
      _views(pViews),
      _loop(platform::mainLoop()) {
    // The order matters: the modules are built on the clips, and wireEvents reaches into the
    // modules and the overlays without testing them for null.
    makeClips();
    makeModules();
    makeOverlays();
    idDiapoLoadAct = 1;
    // Without a series the total is 0, so goNextQuestion goes straight to the end of the quiz.
    diapoTotal = xmlSerie ? xmlSerie->size() : 0;
    isPreloaded = false;
    wireEvents();
    obOutilsPredef = buildPresets(setting("outilTjrsCorriger"), setting("moniteur"));
    // A container that is already on the stage will not announce its arrival, so the stage step
    // runs at once; otherwise it waits for the event.
    if (conteneur->stage()) {
        onStageStep();
    } else {
        _addedToStage = Listening(*conteneur, conteneur->addEventListener(Event::ADDED_TO_STAGE, this,
                                                                          &MainQcmEngine::onAddedToStage));
    }
    auto& app = platform::NativeApplication::instance();
    _wired.emplace_back(app, app.addEventListener(Event::ACTIVATE, this, &MainQcmEngine::onActivate));
    _wired.emplace_back(app, app.addEventListener(Event::DEACTIVATE, this, &MainQcmEngine::onDeactivate));
}

// Listeners and deferred calls hold a pointer to this engine, so they are released before its
// members go.
MainQcmEngine::~MainQcmEngine() {
    dropHandles();
}

// Returns a clip in each case, so callers use the result without a null test. A missing symbol is
// traced and replaced by an empty clip, which keeps the run going without that piece of art.
std::shared_ptr<MovieClip> MainQcmEngine::createClip(const char* pClassName) {
    auto made = _library.create(pClassName);
    if (!made) {
        platform::trace(std::string("error: the quiz clip ") + pClassName +
                        " is missing: " + made.error().describe());
        return std::make_shared<MovieClip>();
    }
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(*made)) {
        return clip;
    }
    // A symbol without a timeline is a sprite: its parts move into a clip, which the modules
    // drive by frame.
    auto clip = std::make_shared<MovieClip>();
    if (auto sprite = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(*made)) {
        // Taking child 0 each time keeps the order of the parts. The loop ends because addChild
        // takes the child away from its former parent, which lowers numChildren by one per turn.
        while (sprite->numChildren() > 0) {
            clip->addChild(sprite->getChildAt(0));
        }
    }
    return clip;
}

void MainQcmEngine::makeClips() {
    mcAfficheur = std::make_shared<platform::Sprite>();
    mcAfficheur->setName("mcAfficheur");
    bgHeader = createClip("mcHeaderBg");
    _mcZoneTexte = createClip("mc_ZoneTexteCl");
    _mcOutils = createClip("mcOutilsCl");
    for (const DisplayObjectPtr& part : {DisplayObjectPtr(mcAfficheur), DisplayObjectPtr(bgHeader),
                                         DisplayObjectPtr(_mcZoneTexte), DisplayObjectPtr(_mcOutils)}) {
        lib->addChild(part);
    }
    // The indicator is a library class of its own, so the header is given one when its art
    // does not hold it.
    _mcIndic = bgHeader->child<MovieClip>("mcIndic");
    if (!_mcIndic) {
        _mcIndic = createClip("mcIndicCl");
        _mcIndic->setName("mcIndic");
        bgHeader->addChild(_mcIndic);
    }
    // Has to come after the indicator exists, since the layout moves _mcIndic without testing it.
    layOutHeader();
}

// Places the header parts and derives the top of the slide from them. Each named part of the art
// may be absent, hence the tests. The steps build on one another: scaling, then widths, then the
// shift under the status strip, then the positions that depend on shifted parts.
void MainQcmEngine::layOutHeader() {
    const double ratio = MainQcm::ratio;
    const bool handset = isHandset();
    // With a ratio of 1 the slide starts at 46. A handset with ios7rustine set adds 20, giving 66,
    // and the notched screen with its strip adds 44 more, giving 110.
    double slideY = 44 * ratio + 2;
    if (handset && MainQcm::ios7rustine) {
        slideY += 20 * ratio;
    }
    // Scales the parts first, because the widths and heights read below must be the scaled ones.
    QcmUtils::changeInnerRatio(*bgHeader);
    auto fd = bgHeader->getChildByName("fd");
    auto title = bgHeader->child<platform::TextField>("tfTitre");
    auto icons = bgHeader->getChildByName("ctIco");
    auto strip = bgHeader->getChildByName("ios7Status");
    if (fd) {
        fd->setWidth(MainQcm::appW + 1);
    }
    if (fd && icons) {
        // Right-aligns the icons with a margin of 10 design pixels: with appW 320, a ratio of 1
        // and icons 40 wide, x is 321 - 40 - 10 = 271.
        icons->setX(std::round(fd->width() - icons->width() - 10 * ratio));
    }
    if (strip) {
        strip->setVisible(MainQcm::ios7rustine);
    }
    if (MainQcm::ios7rustine && strip) {
        if (handset && MainQcm::isIphoneX) {
            // The strip gets its new height before it is measured for the shift below, so the
            // header parts move down by the enlarged height.
            strip->setHeight(44 * ratio);
            platform::ColorTransform white = strip->colorTransform();
            white.setColor(0xFFFFFF);
            strip->setColorTransform(white);
            slideY += 44 * ratio;
        }
        auto stage = MainQcm::refStage.lock();
        // A handset uses the run's width; a tablet uses the width of the stage, and falls back to
        // appW when the stage is gone.
        strip->setWidth(handset || !stage ? MainQcm::appW : stage->stageWidth());
        const double shift = strip->height();
        for (const DisplayObjectPtr& part :
             {fd, DisplayObjectPtr(title), icons, DisplayObjectPtr(_mcIndic)}) {
            if (part) {
                part->setY(part->y() + shift);
            }
        }
    }
    if (fd && title) {
        // Centres the title on the background, and replaces the shift it got above. Reading
        // fd->y() after the shift is what keeps the title inside the moved background: a
        // background 44 high at y 20 and a title 24 high give y 30.
        title->setY((fd->height() - title->height()) / 2 + fd->y());
    }
    if (icons) {
        // The indicator sits against the left edge of the icons, so this must follow their final
        // x. Without icons it keeps the x of its art.
        _mcIndic->setX(std::round(icons->x() - _mcIndic->width()));
    }
    mcAfficheur->setY(slideY);
}

void MainQcmEngine::makeModules() {
    playerDiapo = _views.makeSurfaceDiapo(mcAfficheur);
    playerTexte = _views.makeSurfaceTexte(_mcZoneTexte, lib);
    gestBoutons = _views.makeOutils(_mcOutils, setting("outilTjrsCorrigerDefault"));
    // Without a configuration the timer is built with a global answer time of 0.
    gestTimer = _views.makeTimerQ(_mcIndic, config ? config->getSetting("tempsReponseGlobal").asInt() : 0);
}

void MainQcmEngine::makeOverlays() {
    auto confirm = ConfirmQuit::create(_library);
    if (confirm) {
        mcConfirmQuit = *confirm;
    } else {
        platform::trace("error: " + confirm.error().describe());
        // When the art cannot be built, a bare ConfirmQuit takes its place, because the code below
        // and the event wiring use mcConfirmQuit without a null test.
        mcConfirmQuit = std::make_shared<ConfirmQuit>();
    }
    mcConfirmQuit->style();
    conteneur->addChild(mcConfirmQuit);
    mcConfirmQuit->setVisible(false);

    mcMonit = _views.makeMonit();
    // The panel may have no display object; affQuestion makes the same test before hiding it.
    if (auto panel = mcMonit->display()) {
        conteneur->addChild(panel);
        panel->setVisible(false);
    }
    mcMonit->setType(config ? config->getSetting("moniteurMode").asString() : std::string());

    // The two rotation clips are only created and scaled here; they are not added to the container
    // at this point.
    mcTourneMoi = createClip("mcTournicoton");
    mcTourneMoiBack = createClip("mcTournicotonBack");
    QcmUtils::changePropRatio(*mcTourneMoi);
    QcmUtils::changePropRatio(*mcTourneMoiBack);
}

// Connects the modules to the engine. Each subscription is kept in _wired, so it lasts across
// questions, unlike the handles of a single step, and ends when dropHandles clears the list.
void MainQcmEngine::wireEvents() {
    auto wire = [this](platform::EventDispatcher& from, const char* type,
                       void (MainQcmEngine::*method)(Event&), bool capture = false) {
        _wired.emplace_back(from, from.addEventListener(type, this, method, capture));
    };
    // For handlers that need nothing from the event. lifeToken ties the callback to the life of
    // this engine, as the member-function form has no free lambda to guard.
    auto wireTo = [this](platform::EventDispatcher& from, const char* type, std::function<void()> fn) {
        _wired.emplace_back(from, from.addEventListener(type, [fn = std::move(fn)](Event&) { fn(); },
                                                        {false, 0, this, lifeToken()}));
    };
    platform::EventDispatcher& bar = gestBoutons->events();
    wire(bar, "validUserRqt", &MainQcmEngine::onUserValid);
    wireTo(bar, "play", [this] { playerDiapo->playClip(); });
    wireTo(bar, "pause", [this] { playerDiapo->pauseClip(); });
    wireTo(bar, "questText", [this] { playerTexte->affQuestion(); });
    wireTo(bar, "repText", [this] { playerTexte->affReponse(); });
    wire(bar, "soundEnabled", &MainQcmEngine::soundSwitch);
    wire(bar, "soundDisabled", &MainQcmEngine::soundSwitch);
    wire(bar, "volumeChange", &MainQcmEngine::onVolumeChange);
    wireTo(bar, "quit", [this] { openConfirmQuit(); });
    wireTo(bar, "aide", [this] { makeAide(); });
    wireTo(bar, "monit", [this] { mcMonit->openMonit(); });
    wireTo(bar, "goresult", [this] { onUserPressBackToResult(); });
    wire(bar, "diapPrec", &MainQcmEngine::historyBack);
    wire(bar, "diapSuiv", &MainQcmEngine::historyForward);
    wire(bar, AFF_FULL_SCREEN, &MainQcmEngine::relay);
    wire(bar, AFF_NORMAL, &MainQcmEngine::relay);

    if (auto icons = bgHeader->child<platform::DisplayObjectContainer>("ctIco")) {
        if (auto help = icons->getChildByName("btHelp")) {
            wireTo(*help, platform::MouseEvent::CLICK, [this] { makeAide(); });
        }
    }
    // The zone's letters send these without bubbling: they are heard on the way down.
    for (const char* type : {ISurfaceTexte::SHOW_VALID, ISurfaceTexte::UNSHOW_VALID}) {
        const bool show = std::string_view(type) == ISurfaceTexte::SHOW_VALID;
        _wired.emplace_back(*_mcZoneTexte, _mcZoneTexte->addEventListener(
                                               type,
                                               [this, show](Event&) {
                                                   show ? gestBoutons->enableBtByName("btValidUserRqt")
                                                        : gestBoutons->disableBtByName("btValidUserRqt");
                                               },
                                               {true, 0, this, lifeToken()}));
    }
    wire(mcMonit->events(), modules::IMonit::ON_SENDMESS_PRESSED, &MainQcmEngine::sendMailToMonit);
    wire(mcMonit->events(), AFF_NORMAL, &MainQcmEngine::relay);
    // The quit button only opens the confirmation; the run is left from here, once the learner has
    // confirmed.
    wireTo(*mcConfirmQuit, ConfirmQuit::QUIT_QCM, [this] { quitQCM(nullptr); });
}

void MainQcmEngine::onAddedToStage(Event&) {
    // Dropped first so that a container taken off the stage and added again does not register the
    // stage listeners a second time.
    _addedToStage.reset();
    onStageStep();
}

// Sets the starting orientation, then listens to the stage. Without a stage it does nothing.
void MainQcmEngine::onStageStep() {
    platform::Stage* stage = conteneur->stage();
    if (!stage) {
        return;
    }
    if (platform::isPortrait(stage->orientation())) {
        setDefaultOrientation(false);
    } else {
        setLandscapeOrientation(false);
    }
    _stageListening.emplace_back(*stage, stage->addEventListener(platform::FullScreenEvent::FULL_SCREEN, this,
                                                                 &MainQcmEngine::onFullScreen));
    // iOS follows the orientation event, while the other devices follow a change of stage size.
    // The latter handler is also called once by hand, to deal with the present size without
    // waiting for a first RESIZE.
    if (MainQcm::isIOS) {
        _stageListening.emplace_back(
            *stage, stage->addEventListener(platform::StageOrientationEvent::ORIENTATION_CHANGING, this,
                                            &MainQcmEngine::onStageOrientationChanged));
    } else {
        _stageListening.emplace_back(
            *stage,
            stage->addEventListener(Event::RESIZE, [this](Event& e) { onStageOrientationChangedAndro(&e); },
                                    {false, 0, this, lifeToken()}));
        onStageOrientationChangedAndro();
    }
    auto& app = platform::NativeApplication::instance();
    _stageListening.emplace_back(
        app, app.addEventListener(platform::KeyboardEvent::KEY_DOWN, this, &MainQcmEngine::onNativeKeyEvent));
}

// --- Preload and launch ---

void MainQcmEngine::preload(const std::string& pMode) {
    if (pMode == "normal") {
        // Both listeners are set before loadDiapo is called, so an answer given during that call
        // is not missed.
        _preloadLoaded = Listening(*medias, medias->addEventListener(MediasLoader::DIAPO_LOADED, this,
                                                                     &MainQcmEngine::onPreloadLoaded));
        _preloadFailed = Listening(*medias, medias->addEventListener(MediasLoader::DIAPO_LOAD_FAILED,
                                                                     [this](Event& e) {
                                                                         const int n =
                                                                             std::any_cast<int>(&e.data)
                                                                                 ? std::any_cast<int>(e.data)
                                                                                 : idDiapoLoadAct;
                                                                         // The loader reports failures by question number,
                                                                         // and one that belongs to another question leaves
                                                                         // the preload waiting. An event without a number
                                                                         // counts as the question being preloaded.
                                                                         if (n == idDiapoLoadAct) {
                                                                             _preloadLoaded.reset();
                                                                             _preloadFailed.reset();
                                                                             reportLoadFailed(n);
                                                                         }
                                                                     },
                                                                     {false, 0, this, lifeToken()}));
        medias->loadDiapo(idDiapoLoadAct, xmlSerie);
    } else if (pMode == "historique") {
        onPreloadComplete(true);
    } else if (pMode == "diapoUnique") {
        closeSingleSlideMode();
    } else {
        platform::trace("error: unknown quiz preload mode \"" + pMode + "\"");
    }
}

void MainQcmEngine::onPreloadLoaded(Event&) {
    _preloadLoaded.reset();
    _preloadFailed.reset();
    onPreloadComplete(false);
}

void MainQcmEngine::onPreloadComplete(bool pFromHistory) {
    gestBoutons->switchSound(MainQcm::sndPrefVolumeStatus);
    if (pFromHistory) {
        idDiapoLoadAct = diapoTotal;
        // The stored answers must be in utilisateur before the result screen is made from them.
        utilisateur->setHistoryStats(_iphoneHisto);
        if (setting("historique")) {
            makeEcranResult();
        }
    }
    dispatchEvent(Event(PRELOAD_OK));
    isPreloaded = true;
}

void MainQcmEngine::closeSingleSlideMode() {
    platform::trace("error: the single-slide quiz mode is not available; the run closes");
    quitQCM(nullptr);
}

// Starts the display in the mode given to preload. In "normal" mode it goes to question 1, whose
// media the preload has fetched; in "historique" it goes to the result screen.
void MainQcmEngine::launch(const std::string& pMode) {
    platform::Stage* stage = conteneur->stage();
    // The shared stage reference wins over the container's own stage when both exist.
    if (auto ref = MainQcm::refStage.lock()) {
        stage = ref.get();
    }
    if (stage) {
        stage->setFocus(stage->sharedFromThis());
    }
    _corrErrOnly = false;
    if (pMode == "normal") {
        conteneur->dispatchEvent(Event(MainQcm::LANDSCAPE_ENABLE));
        if (stage) {
            stage->setFrameRate(5);
        }
        idDiapoAct = 1;
        affQuestion(1);
        affFond("vide");
    } else if (pMode == "historique") {
        affResult();
        if (!MainQcm::isIOS) {
            // Applies the layout again now that the result screen is shown; iOS is left to its
            // orientation event.
            onStageOrientationChangedAndro();
        }
    } else if (pMode == "diapoUnique") {
        closeSingleSlideMode();
    } else {
        platform::trace("error: unknown quiz launch mode \"" + pMode + "\"");
    }
}

// --- Question step ---

const qcmdata::Diapo* MainQcmEngine::diapoOf(int pN) const {
    return xmlSerie ? xmlSerie->diapo(pN) : nullptr;
}

// A missing configuration reads as false for each key, so callers need no null test.
bool MainQcmEngine::setting(std::string_view pKey) const {
    return config && config->getSetting(pKey).asBool();
}

// Enters the question step, possibly twice for one question: if the media are missing it returns
// after the reset, and waitOnDiapoLoaded calls it again with the same number.
void MainQcmEngine::affQuestion(int pN) {
    // Set before the media check, because it tells waitOnDiapoLoaded which step to resume.
    waitType = "q";
    stopWaiting();
    // Drops what the previous step was listening for, so that a late end of its clip cannot start
    // the timer of this question. _timeOut is kept from one question to the next; the
    // _questionLive test in its handler covers it.
    _finLecture.reset();
    _videoLaunch.reset();
    _answerFinLecture.reset();
    _questionLive = false;
    _beforeLaunchTime = false;
    gestTimer->raz();
    if (auto panel = mcMonit->display()) {
        panel->setVisible(false);
    }
    if (!checkDiapoLoaded(pN)) {
        return;
    }
    const qcmdata::Diapo* diapo = diapoOf(pN);
    if (!diapo) {
        platform::trace("error: the series has no question " + std::to_string(pN));
        return;
    }
    showQuestion(pN, *diapo);
}

void MainQcmEngine::showQuestion(int pN, const qcmdata::Diapo& pDiapo) {
    etatAct = QUESTION;
    gestBoutons->switchPlay(true);
    gestBoutons->iniBtByObConf(obOutilsPredef["quest"]);
    // A handset in landscape hides two buttons the preset has just set, so this must follow
    // iniBtByObConf.
    if (isHandset() && _orientationLandscape) {
        gestBoutons->disableBtByName("btResultat");
        gestBoutons->disableBtByName("btQuit");
    }
    _isVideo = qcmdata::Diapo::isVideoName(pDiapo.qImage);
    const std::string file = _isVideo ? videoFile(pDiapo.qImage) : std::string();
    const double launchTime = pDiapo.qLT;
    playerTexte->setData(pDiapo);
    if (_isVideo) {
        // A video question keeps its text hidden until the video reaches its launch time;
        // onVideoLaunchTime then shows it. A still slide shows its text at once.
        playerTexte->showNothing();
    } else {
        playerTexte->affQuestion();
    }
    // From here the question accepts one ending, a validation or a time-out; whichever comes first
    // clears the flag and the other is ignored.
    _questionLive = true;
    _beforeLaunchTime = _isVideo;
    // Listening before the slide plays, so that an end the surface reports at once is heard.
    _finLecture = Listening(playerDiapo->events(),
                            playerDiapo->events().addEventListener(ISurfaceDiapo::FIN_LECTURE,
                                                                   [this](Event&) { declencheTimerQuest(); },
                                                                   {false, 0, this, lifeToken()}));
    if (_isVideo) {
        _videoLaunch = Listening(playerDiapo->events(), playerDiapo->events().addEventListener(
                                                            ISurfaceDiapo::ON_VIDEO_LAUNCH_TIME, this,
                                                            &MainQcmEngine::onVideoLaunchTime));
    }
    // at would throw for an absent number; checkDiapoLoaded has found this element just before.
    auto element = medias->diapoElements.at(pN);
    showOnSurface(_isVideo ? nullptr : element->q->content(), element->q, true, pDiapo, _isVideo, file,
                  launchTime);
    playerTexte->adaptSurfaceToStage(MainQcm::appW > MainQcm::appH);

    // The media window: n - 1 goes, n + 1 comes.
    medias->clearDiapo(idDiapoLoadAct - 1);
    ++idDiapoLoadAct;
    medias->loadDiapo(idDiapoLoadAct, xmlSerie);
}

// Offers the inner content first and, when showClip refuses it by returning false, offers the
// loaded holder itself with the same arguments.
void MainQcmEngine::showOnSurface(const DisplayObjectPtr& pClip, const DisplayObjectPtr& pHolder,
                                  bool pWithVoiceOver, const qcmdata::Diapo& pDiapo, bool pVideo,
                                  const std::string& pFile, double pLaunchTime) {
    std::shared_ptr<platform::Sound> voiceOver;
    if (pWithVoiceOver) {
        // A slide with no media entry plays without a voice-over; the correction asks for none at
        // all.
        auto found = medias->diapoElements.find(pDiapo.nodiapo);
        if (found != medias->diapoElements.end()) {
            voiceOver = found->second->qs;
        }
    }
    // Turns the tool bar's volume step into a fraction: step 3 gives 0.75. Dividing by 4.0 keeps
    // the result from being cut to a whole number.
    const double volume = gestBoutons->volumeAct() / 4.0;
    // A video shows on an empty clip.
    DisplayObjectPtr clip = pVideo ? std::make_shared<MovieClip>() : pClip;
    if (!playerDiapo->showClip(clip, isAppActive, volume, voiceOver, pVideo, pFile, pLaunchTime, pVideo)) {
        playerDiapo->showClip(pHolder, isAppActive, volume, voiceOver, pVideo, pFile, pLaunchTime, pVideo);
    }
}

// Starts the answer time once the slide has ended, or when the application comes back to the
// front.
void MainQcmEngine::declencheTimerQuest(Event*) {
    _finLecture.reset();
    // Tested because the listener outlives a question: a second one would handle the same time-out
    // twice.
    if (!_timeOut.active()) {
        _timeOut = Listening(
            gestTimer->events(),
            gestTimer->events().addEventListener(ITimerQ::TIME_OUT, this, &MainQcmEngine::onQuestionTimeOut));
    }
    // In desktop debug the countdown is never started here, so the question stays open until it is
    // validated.
    if (!MainQcm::isDesktopDebug) {
        gestTimer->start();
    }
}

void MainQcmEngine::onVideoLaunchTime(Event&) {
    _videoLaunch.reset();
    _beforeLaunchTime = false;
    // The video may reach this point after the answer was given, in which case the text is left
    // alone.
    if (etatAct == QUESTION && _questionLive) {
        playerTexte->affQuestion();
    }
}

// --- Correction step ---

void MainQcmEngine::affReponse(int pN, bool pReview) {
    waitType = pReview ? "rr" : "r";
    stopWaiting();
    _finLecture.reset();
    _videoLaunch.reset();
    _answerFinLecture.reset();
    _questionLive = false;
    _beforeLaunchTime = false;
    if (!checkDiapoLoaded(pN)) {
        if (pReview) {
            // In a run the question's media are still loaded from the question step. In a review
            // they may have been cleared, so they are requested here, after checkDiapoLoaded has
            // set the listeners that wait for them.
            medias->loadDiapo(pN, xmlSerie);
        }
        return;
    }
    const qcmdata::Diapo* diapo = diapoOf(pN);
    if (!diapo) {
        platform::trace("error: the series has no question " + std::to_string(pN));
        return;
    }
    if (pReview) {
        affReponseReviewHead(pN);
    } else {
        etatAct = REPONSE;
        gestBoutons->iniBtByObConf(obOutilsPredef["rep"]);
        if (isHandset() && _orientationLandscape) {
            gestBoutons->disableBtByName("btQuit");
        }
        if (setting("diapoUnique")) {
            gestBoutons->disableBtByName("btCocheTjCorr");
            gestBoutons->disableBtByName("btMonit");
        }
    }
    // Back to the question text in both cases, so the switch button and the text zone agree.
    gestBoutons->switchTexteQuestion(true);
    playerTexte->setData(*diapo);
    playerTexte->affQuestion();
    gestBoutons->switchPlay(isAppActive);
    // The answer is looked up under idDiapoAct, not pN, so both must name the same question by
    // now. Validation and time-out pass idDiapoAct itself.
    const Value& entry = utilisateur->statistiques.get(std::to_string(idDiapoAct));
    playerTexte->affBRPS(toLetters(entry.get("reponseUtilisateurBool")));
    showAnswerClip(*diapo);
}

void MainQcmEngine::showAnswerClip(const qcmdata::Diapo& pDiapo) {
    _isVideo = pDiapo.isVideoCorrection();
    const std::string file = _isVideo ? videoFile(pDiapo.rAnim) : std::string();
    // Relies on the check made in affReponse: at throws when the slide has no entry.
    auto element = medias->diapoElements.at(pDiapo.nodiapo);
    // Set before the clip is shown, so that a very short clip cannot end unheard. Its end puts the
    // play button back.
    _answerFinLecture = Listening(playerDiapo->events(),
                                  playerDiapo->events().addEventListener(ISurfaceDiapo::FIN_LECTURE, this,
                                                                         &MainQcmEngine::onAnswerFinLecture));
    showOnSurface(_isVideo ? nullptr : element->r->content(), element->r, false, pDiapo, _isVideo, file,
                  qcmdata::Diapo::kNoLaunchTime);
    playerTexte->adaptSurfaceToStage(MainQcm::appW > MainQcm::appH);
}

void MainQcmEngine::onAnswerFinLecture(Event&) {
    _answerFinLecture.reset();
    gestBoutons->switchPlay(false);
}

// --- Waiting for media ---

bool MainQcmEngine::checkDiapoLoaded(int pN) {
    auto found = medias->diapoElements.find(pN);
    if (found != medias->diapoElements.end() && found->second->isLoaded) {
        leaveLoadingView();
        return true;
    }
    showLoadingView();
    gestBoutons->iniBtByObConf(obOutilsPredef["wait"]);
    // Kept for the two waiting handlers, whose events may concern another question.
    idDiapoWait = pN;
    // A load that has already failed is reported now, without listening for an event that has been
    // sent before.
    if (found != medias->diapoElements.end() && found->second->failure) {
        reportLoadFailed(pN);
        return false;
    }
    _waitLoaded = Listening(*medias, medias->addEventListener(MediasLoader::DIAPO_LOADED, this,
                                                              &MainQcmEngine::waitOnDiapoLoaded));
    _waitFailed = Listening(*medias, medias->addEventListener(MediasLoader::DIAPO_LOAD_FAILED, this,
                                                              &MainQcmEngine::onWaitLoadFailed));
    return false;
}

void MainQcmEngine::showLoadingView() {
    _loadingView = true;
    _mcZoneTexte->setVisible(false);
    gestTimer->showMcLastSecond(false);
    // Empties the surface so that the previous slide does not stay visible or audible while
    // waiting.
    playerDiapo->clearAll();
}

void MainQcmEngine::leaveLoadingView() {
    _loadingView = false;
    _mcZoneTexte->setVisible(true);
    gestTimer->showMcLastSecond(true);
}

void MainQcmEngine::stopWaiting() {
    _waitLoaded.reset();
    _waitFailed.reset();
}

// Any slide that finishes loading wakes this handler, so it checks again for the awaited one. If
// slide 5 arrives while 4 is awaited, checkDiapoLoaded returns false and has renewed the
// listeners.
void MainQcmEngine::waitOnDiapoLoaded(Event&) {
    stopWaiting();
    const int n = idDiapoWait;
    if (!checkDiapoLoaded(n)) {
        return;
    }
    if (waitType == "q") {
        affQuestion(n);
    } else if (waitType == "r") {
        affReponse(n, false);
    } else if (waitType == "rr") {
        // The check above has just left the loading view, so it is put back and the review is
        // redrawn after 10 ms; the second call then makes sure the view is left.
        showLoadingView();
        defer(10, [this, n] { affReponse(n, true); });
        defer(10, [this] { leaveLoadingView(); });
    }
}

void MainQcmEngine::onWaitLoadFailed(Event& pEvent) {
    const int* n = std::any_cast<int>(&pEvent.data);
    // A failure of another slide does not end this wait. An event without a number is taken as the
    // awaited question.
    if (n && *n != idDiapoWait) {
        return;
    }
    stopWaiting();
    reportLoadFailed(idDiapoWait);
}

void MainQcmEngine::reportLoadFailed(int pN) {
    // The preload, a wait and a repeated check can each meet a failure; the flag lets only the
    // first one out, so the host is told once.
    if (_loadFailedSent) {
        return;
    }
    _loadFailedSent = true;
    platform::trace("error: the media of question " + std::to_string(pN) +
                    " could not be loaded; the run stops");
    dispatchEvent(Event(LOAD_FAILED, std::any(pN)));
}

// --- Answers ---

void MainQcmEngine::onUserValid(Event&) {
    // Disabled before the answer is handled, so that a quick second press does not validate the
    // next step.
    gestBoutons->disableBtByName("btValidUserRqt");
    if (etatAct == QUESTION) {
        validQuestion();
    } else if (etatAct == REPONSE) {
        validReponse();
    }
}

// Stores the result of the current question under idDiapoAct. The answer goes in twice: as text
// such as "AC" for the record, and as four booleans that affReponse reads back to redraw the
// letters.
void MainQcmEngine::recordSlide(const qcmdata::Diapo& pDiapo, const std::array<bool, 4>& pAnswer,
                                bool pRight) {
    utilisateur->pushStats(idDiapoAct, "idDiapoInterne", Value(pDiapo.diapoid));
    utilisateur->pushStats(idDiapoAct, "themecode", Value(pDiapo.themecode));
    utilisateur->pushStats(idDiapoAct, "brps", Value(pDiapo.brps));
    utilisateur->pushStats(idDiapoAct, "reponseUtilisateur", Value(answerText(pAnswer)));
    utilisateur->pushStats(idDiapoAct, "reponseUtilisateurBool", toValue(pAnswer));
    utilisateur->pushStats(idDiapoAct, "reponseCorrecte", Value(pRight));
}

void MainQcmEngine::validQuestion() {
    // A question already answered (its face still playing) takes no second answer.
    if (!_questionLive) {
        return;
    }
    _questionLive = false;
    // The letters are locked before they are read, so the recorded answer is the one on screen.
    playerTexte->lockLetters();
    gestTimer->stop();
    // Otherwise a slide ending after the answer would start the timer again.
    _finLecture.reset();
    const qcmdata::Diapo* diapo = diapoOf(idDiapoAct);
    if (!diapo) {
        return;
    }
    const std::array<bool, 4> answer = playerTexte->reponseSaisie();
    // All four letters must match: with "AC" as the right answer, "A" alone is wrong and so is
    // "ABC".
    const bool right = answer == rightLetters(diapo->brps);
    recordSlide(*diapo, answer, right);
    // For a wrong answer, keeps how far the slide had played; this is read before the clip is
    // stopped or replaced below.
    utilisateur->pushStats(idDiapoAct, "badEcouteQ",
                           right ? Value(false) : playerDiapo->getCurrentPosStats());

    // Three ways on. With "corrFinUniq" the next question comes at once, without reaction. With
    // automatic advance, or a right answer while permanent correction is off, the reaction plays
    // and its end brings the next question. Otherwise the correction follows: a right answer with
    // tjCorr on goes there, and so does a wrong one.
    if (setting("corrFinUniq")) {
        goNextQuestion();
    } else if (setting("questionSuivanteAuto") || (right && !gestBoutons->tjCorr())) {
        // After the last question there is nothing to advance to, so the quiz finishes without
        // playing a reaction.
        if (idDiapoAct == diapoTotal) {
            onQcmFinished();
            return;
        }
        playerDiapo->stopClip();
        // Set before the reaction starts, and once only, because a doubled listener would skip a
        // question.
        if (!_emoPlayed.active()) {
            _emoPlayed = Listening(gestTimer->events(),
                                   gestTimer->events().addEventListener(ITimerQ::ON_EMO_PLAYED, this,
                                                                        &MainQcmEngine::onEmoPlayed));
        }
        playerTexte->affBRPS(answer);
        right ? gestTimer->playEmoGood() : gestTimer->playEmoBad();
    } else {
        right ? gestTimer->playEmoGood() : gestTimer->playEmoBad();
        affReponse(idDiapoAct, false);
    }
}

void MainQcmEngine::validReponse() {
    _answerFinLecture.reset();
    const qcmdata::Diapo* diapo = diapoOf(idDiapoAct);
    if (diapo) {
        const bool same = playerTexte->reponseSaisie() == rightLetters(diapo->brps);
        // Read before goNextQuestion replaces the clip, as the position would be lost then.
        utilisateur->pushStats(idDiapoAct, "badEcouteR",
                               same ? Value(false) : playerDiapo->getCurrentPosStats());
    }
    goNextQuestion();
}

void MainQcmEngine::onQuestionTimeOut(Event&) {
    // The listener stays from one question to the next, so a time-out that arrives after an
    // answer, or during a correction, is dropped here.
    if (etatAct != QUESTION || !_questionLive) {
        return;
    }
    _questionLive = false;
    playerTexte->lockLetters();
    _finLecture.reset();
    const qcmdata::Diapo* diapo = diapoOf(idDiapoAct);
    if (!diapo) {
        return;
    }
    // Nothing is taken from the ticked letters: the record gets an empty answer marked wrong.
    recordSlide(*diapo, {}, false);
    if (setting("questionSuivanteAuto") || setting("corrFinUniq")) {
        goNextQuestion();
    } else {
        gestTimer->playEmoBad();
        affReponse(idDiapoAct, false);
    }
}

void MainQcmEngine::onEmoPlayed(Event&) {
    _emoPlayed.reset();
    goNextQuestion();
}

void MainQcmEngine::goNextQuestion() {
    // With 3 questions, leaving question 2 shows question 3 and leaving question 3 ends the quiz.
    // The comparison also covers an empty series.
    if (idDiapoAct >= diapoTotal) {
        onQcmFinished();
        return;
    }
    ++idDiapoAct;
    affQuestion(idDiapoAct);
}

// --- Sound, pause and resume, Back key ---

void MainQcmEngine::soundSwitch(Event& pEvent) {
    // One handler serves both events, and the type tells them apart: full volume for
    // "soundEnabled", silence otherwise.
    playerDiapo->setVolume(pEvent.type() == "soundEnabled" ? 1 : 0);
}

void MainQcmEngine::onVolumeChange(Event&) {
    playerDiapo->setVolume(gestBoutons->volumeAct() / 4.0);
}

void MainQcmEngine::onDeactivate(Event&) {
    isAppActive = false;
    // Only an open question step is interrupted; isAppActive is kept in each state, as later clips
    // are started according to it.
    if (etatAct == QUESTION) {
        gestTimer->raz(false);
        playerDiapo->stopClip();
    }
}

void MainQcmEngine::onActivate(Event&) {
    isAppActive = true;
    // Resumes only an unanswered question that was still playing its slide or had its countdown
    // set up.
    if (etatAct == QUESTION && _questionLive && (_finLecture.active() || _timeOut.active())) {
        // A video stopped before its launch time has to play on, since its text is not shown yet.
        // In the other cases the slide is not replayed and the answer time is started directly.
        if (_isVideo && _beforeLaunchTime) {
            Event resume("null");
            playerDiapo->playClip(&resume);
        } else {
            declencheTimerQuest();
        }
    }
    if (isHandset()) {
        playerDiapo->setVolume(gestBoutons->soundEnabled() ? 1 : 0);
    }
}

void MainQcmEngine::onNativeKeyEvent(Event& pEvent) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(&pEvent);
    if (!key || key->keyCode != platform::Keyboard::BACK) {
        return;
    }
    // The default action of Back is cancelled in each state, including a handset in landscape
    // during a question or a correction, where the key then does nothing.
    pEvent.preventDefault();
    if (isHandset()) {
        pEvent.stopImmediatePropagation();
    }
    if (etatAct == ECRAN_RESULT) {
        quitQCM(nullptr);
    } else if (etatAct == CORR_RESULT) {
        onUserPressBackToResult();
    } else if (!isHandset() || !_orientationLandscape) {
        openConfirmQuit();
    }
}

// Serves the tool bar, which passes no event, and the Back key alike.
void MainQcmEngine::openConfirmQuit(Event* pEvent) {
    mcConfirmQuit->open(pEvent);
}

void MainQcmEngine::makeAide(Event*) {
    if (etatAct == QUESTION) {
        MainQcm::helpID = Value::array({"12", "1"});
    } else if (etatAct == REPONSE) {
        MainQcm::helpID = Value::array({"12", "2"});
    } else if (etatAct == CORR_RESULT) {
        MainQcm::helpID = Value::array({"12", "3"});
    } else if (etatAct == ECRAN_RESULT) {
        const std::string page = MainQcm::helpID.at(1).asString();
        // On the result screen a page already set to 4, 5 or 6 is kept, so ["12", "5"] stays as it
        // is; any other page, such as the 3 left by a reviewed correction, becomes 4.
        if (page != "4" && page != "5" && page != "6") {
            MainQcm::helpID = Value::array({"12", "4"});
        }
    }
    conteneur->dispatchEvent(Event(MainQcm::QCM_SHOW_HELP));
}

// --- Instructor message ---

void MainQcmEngine::sendMailToMonit(Event& pEvent) {
    auto* sent = dynamic_cast<modules::events::MonitEvent*>(&pEvent);
    const Value& entry = utilisateur->statistiques.get(std::to_string(idDiapoAct));
    // Joins the learner's message to what recordSlide stored for the current question, so the
    // instructor sees which question and which answer it is about.
    Value record = Value::object();
    record.set("mess", Value(sent ? sent->mess : std::string()));
    record.set("idDiapoAff", Value(idDiapoAct));
    record.set("idDiapoInterne", entry.get("idDiapoInterne"));
    record.set("themecode", entry.get("themecode"));
    record.set("brps", entry.get("brps"));
    record.set("userReponse", entry.get("reponseUtilisateur"));
    // Without a recorder nobody can answer, so the panel is given its failure result immediately.
    if (!gestData) {
        mcMonit->onResult(false);
        return;
    }
    // An error answer shows the panel's error page, so the learner is never left waiting.
    _retourMonit = Listening(*gestData, gestData->addEventListener(qcmdata::DataEchangeEvent::ON_RETOURMONIT,
                                                                   this, &MainQcmEngine::onRetourMonit));
    _retourMonitError = Listening(*gestData, gestData->addEventListener(qcmdata::DataEchangeEvent::ON_ERROR,
                                                                        this, &MainQcmEngine::onRetourMonit));
    gestData->sendMessMoniteur(std::move(record));
}

void MainQcmEngine::onRetourMonit(Event& pEvent) {
    // Success and error share this handler, so the first answer drops both listeners and a later
    // one is not taken for the next message.
    _retourMonit.reset();
    _retourMonitError.reset();
    bool sent = false;
    if (pEvent.type() == qcmdata::DataEchangeEvent::ON_RETOURMONIT) {
        if (auto* answer = dynamic_cast<qcmdata::DataEchangeEvent*>(&pEvent)) {
            // Only a boolean true counts as sent; an error event, another kind of value or false
            // gives the failure page.
            sent = answer->value().isBoolean() && answer->value().asBool();
        }
    }
    mcMonit->onResult(sent);
}

void MainQcmEngine::relay(Event& pEvent) {
    // Sends a new event that carries the type alone, so listeners of the engine get no data from
    // the original.
    dispatchEvent(Event(pEvent.type()));
}

// --- Handles ---

void MainQcmEngine::defer(int64_t pDelayMs, platform::EventLoop::Callback pFn) {
    // Handles of calls that have already run are removed first, which keeps the list from growing
    // over a long run.
    std::erase_if(_deferred, [this](platform::CallHandle h) { return !_loop.isPending(h); });
    _deferred.push_back(_loop.callLater(pDelayMs, std::move(pFn), lifeToken()));
}

// Ends the subscriptions and deferred calls listed here. A handle added to the class for a new
// step has to be added to this list as well, if it is to end with the others.
void MainQcmEngine::dropHandles() {
    _wired.clear();
    _addedToStage.reset();
    _stageListening.clear();
    for (Listening* one :
         {&_preloadLoaded, &_preloadFailed, &_waitLoaded, &_waitFailed, &_finLecture, &_videoLaunch,
          &_timeOut, &_emoPlayed, &_answerFinLecture, &_retourMonit, &_retourMonitError}) {
        one->reset();
    }
    for (platform::CallHandle handle : _deferred) {
        _loop.cancel(handle);
    }
    _deferred.clear();
    // Closes the open question too, so a validation or a time-out that still gets through records
    // nothing.
    _questionLive = false;
}

}  // namespace qcm
