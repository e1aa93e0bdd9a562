// The document object following the device: rotation, resize, the Back key, idle time, and the
// background.
#include "platform/core/TraceLog.h"
#include "platform/device/Capabilities.h"
#include "platform/device/NativeApplication.h"
#include "platform/device/NativeServices.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOrientationEvent.h"
#include "platform/events/Timer.h"
#include "platform/events/TimerEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/media/SoundMixer.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PopLoad.h"
#include "src/lessons/PopPlayer.h"
#include "src/prefs/PopPrefs.h"
#include "src/shell/Header.h"
#include "src/shell/LifecycleRules.h"
#include "src/shell/MainApp.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/PopHelp.h"
#include "src/shell/PopShare.h"
#include "src/shell/Popup.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/display/RubManager.h"

namespace shell {

using appdata::AppData;
using platform::Event;
using platform::NativeApplication;
using platform::StageOrientationEvent;

namespace {

constexpr int64_t kQualityLowAfterMs = 1000;
constexpr int64_t kQualityBestAfterMs = 2000;

// The button that closes or cancels a popup, when it shows one: the dialogs' "bt0" (the generic
// dialog's cancel, the share and download popups' close), the help popup's "btCloseHelp".
std::shared_ptr<platform::DisplayObject> closeButtonOf(const platform::DisplayObjectContainer& popup) {
    for (const char* name : {"bt0", "btCloseHelp"}) {
        std::vector<const platform::DisplayObjectContainer*> stack{&popup};
        while (!stack.empty()) {
            const platform::DisplayObjectContainer* at = stack.back();
            stack.pop_back();
            if (auto found = at->getChildByName(name)) {
                return found->visible() ? found : nullptr;
            }
            for (int i = 0; i < at->numChildren(); ++i) {
                if (auto* inner =
                        dynamic_cast<const platform::DisplayObjectContainer*>(at->getChildAt(i).get())) {
                    stack.push_back(inner);
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

void MainApp::registerDeviceListeners() {
    platform::Stage& s = *stage();
    if (AppData::isIOS) {
        s.addEventListener(StageOrientationEvent::ORIENTATION_CHANGING, this,
                           &MainApp::onStageOrientationChanging);
    } else if (!_tablet) {
        s.addEventListener(StageOrientationEvent::ORIENTATION_CHANGING, this,
                           &MainApp::onStageOrientationChangingAndro);
    }
    s.addEventListener(Event::RESIZE, this, &MainApp::onStageResize);
    NativeApplication::instance().addEventListener(platform::KeyboardEvent::KEY_DOWN, this,
                                                   &MainApp::onNativeKeyEvent);
    s.addEventListener(platform::MouseEvent::CLICK, this, &MainApp::onUpdateActivity, true);
    timerIdle->addEventListener(platform::TimerEvent::TIMER_COMPLETE, this, &MainApp::onIdle);
}

bool MainApp::runOnDisplay() const {
    return _qcmLauncher && _qcmLauncher->display()->parent() == this;
}

bool MainApp::exitScheduled() const {
    return tempQuitApp != 0 && platform::mainLoop().isPending(tempQuitApp);
}

// Rotation. The veto runs first among the notice's listeners (registered at start-up) and
// stops the notice for the others, so the quiz engine never lays out a turn that does not
// happen.

void MainApp::onStageOrientationChanging(StageOrientationEvent& event) {
    if (!_tablet && !AppData::orientationEnabled()) {
        event.preventDefault();
        event.stopImmediatePropagation();
        return;
    }
    layOutBeforeIosRotation(event);
}

void MainApp::onStageOrientationChangingAndro(StageOrientationEvent& event) {
    if (!AppData::orientationEnabled()) {
        event.preventDefault();
        event.stopImmediatePropagation();
    }
}

void MainApp::layOutBeforeIosRotation(StageOrientationEvent& event) {
    const platform::Stage& s = *stage();
    // The handset's screens that allow a turn go full screen in landscape and back to normal
    // display in portrait; the tablet keeps its display state.
    const bool statusBarKept = _tablet ? s.displayState() == platform::DisplayState::Normal
                                       : platform::isPortrait(event.afterOrientation);
    const LifecycleRules::Screen screen{
        static_cast<double>(s.stageWidth()), static_cast<double>(s.stageHeight()),
        static_cast<double>(s.fullScreenWidth()), static_cast<double>(s.fullScreenHeight()),
        statusBarKept ? static_cast<double>(s.statusBarHeight()) : 0.0};
    const auto size = LifecycleRules::sizeBeforeIosRotation(
        _tablet, LifecycleRules::switchesFamily(s.orientation(), event.afterOrientation), AppData::isIOS7p,
        screen, AppData::ratio);
    layOut(size.width, size.height);
}

void MainApp::onStageResize(Event&) {
    platform::Stage* s = stage();
    if (!s) {
        return;
    }
    AppData::appH = s->stageHeight();
    AppData::appW = s->fullScreenWidth();
    if (AppData::appW == 0 || AppData::appH == 0) {
        return;
    }
    if (!AppData::isIOS) {
        layOut(s->stageWidth(), s->stageHeight());
    }
    if (_fondTest) {
        _fondTest->setWidth(AppData::appW);
        _fondTest->setHeight(_tablet ? AppData::appH : s->fullScreenHeight());
    }
}

void MainApp::layOut(double width, double height) {
    // The screens off the display (a run has them) wait for the run's close.
    if (_appManager && _appManager->parent() != this) {
        _screensNeedLayout = true;
    } else if (auto current = _mainRubManager ? _mainRubManager->getCurrentInternalRub() : nullptr) {
        current->setSize(width, height);
    }
    if (_header) {
        _header->setSize(width, height);
    }
    if (_menuLeft) {
        _menuLeft->setSize(0, height);
    }
}

// The Back key: an open popup first, then the rules of the layout.

void MainApp::onNativeKeyEvent(platform::KeyboardEvent& event) {
    if (event.keyCode != platform::Keyboard::BACK) {
        return;
    }
    auto keep = pin();
    if (backOnTopPopup()) {
        event.preventDefault();
        // Nothing beneath the popup moves, the quiz engine's own Back included.
        event.stopImmediatePropagation();
        return;
    }
    switch (LifecycleRules::backKey(_tablet, _history && _history->checkBackAvailable(), runOnDisplay(),
                                    AppData::appW, AppData::appH)) {
        case LifecycleRules::BackAction::GoBack:
            event.preventDefault();
            if (auto moved = _appManager->goBack(); !moved) {
                platform::trace("error: back: " + moved.error().describe());
            }
            break;
        case LifecycleRules::BackAction::Swallow:
            event.preventDefault();
            break;
        case LifecycleRules::BackAction::Leave:
            break;
    }
}

bool MainApp::backOnTopPopup() {
    const std::vector<platform::DisplayObject*> popups{_popup.get(), _popPref.get(),        _popHelp.get(),
                                                       _popDL.get(), _popCoursPlayer.get(), _popShare.get()};
    for (int i = numChildren() - 1; i >= 0; --i) {
        std::shared_ptr<platform::DisplayObject> child = getChildAt(i);
        if (std::find(popups.begin(), popups.end(), child.get()) == popups.end()) {
            continue;
        }
        // The lesson player closes as its close button closes it, in landscape too, where the
        // button is hidden: the screens behind it never move while it shows.
        if (child == _popCoursPlayer) {
            _popCoursPlayer->close();
            return true;
        }
        // A popup without a close or cancel button showing takes the key and stays.
        if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(child.get())) {
            if (auto button = closeButtonOf(*container)) {
                platform::MouseEvent click(platform::MouseEvent::CLICK);
                button->dispatchEvent(click);
            }
        }
        return true;
    }
    return false;
}

// Idle time: the device may sleep a minute after the last tap.

void MainApp::onUpdateActivity(platform::MouseEvent&) {
    NativeApplication& app = NativeApplication::instance();
    if (app.systemIdleMode() == NativeApplication::NORMAL) {
        app.setSystemIdleMode(NativeApplication::KEEP_AWAKE);
    }
    timerIdle->reset();
    timerIdle->start();
}

void MainApp::onIdle(Event&) {
    NativeApplication::instance().setSystemIdleMode(NativeApplication::NORMAL);
}

// The background.

void MainApp::onDeactivate(Event&) {
    platform::Stage* s = stage();
    platform::EventLoop& loop = platform::mainLoop();
    _inBackground = true;
    _volumeAtDeactivation = platform::SoundMixer::volume();
    platform::SoundMixer::setVolume(0);
    NativeApplication& app = NativeApplication::instance();
    app.setSystemIdleMode(NativeApplication::NORMAL);
    app.addEventListener(Event::ACTIVATE, this, &MainApp::onReActivate);
    if (s) {
        _frameRateAtDeactivation = s->frameRate();
        s->setFrameRate(5);
        _frameRateLeft = s->frameRate();
    }
    if (!_tablet) {
        app.requestGarbageCollection();
    }
    loop.cancel(_qualityLow);
    loop.cancel(_qualityBest);
    if (s) {
        s->setQuality(platform::StageQuality::Low);
    }
    if (!AppData::isIOS) {
        loop.cancel(tempQuitApp);
        tempQuitApp = loop.callLater(
            kBackgroundExitMs, [] { NativeApplication::instance().exit(); }, lifeToken());
    }
}

void MainApp::onReActivate(Event&) {
    platform::EventLoop& loop = platform::mainLoop();
    loop.cancel(tempQuitApp);
    tempQuitApp = 0;
    _inBackground = false;
    if (_tablet && LifecycleRules::needsBlackScreenGuard(platform::Capabilities::version())) {
        platform::NativeServices::instance().guardBlackScreen();
    }
    // The quiz engine's resume runs before this one and may have set the volume or the rate
    // for what it resumes; what it left alone comes back as it was when the application left.
    if (platform::SoundMixer::volume() == 0) {
        platform::SoundMixer::setVolume(_volumeAtDeactivation);
    }
    NativeApplication& app = NativeApplication::instance();
    app.removeEventListener(Event::ACTIVATE, this, &MainApp::onReActivate);
    platform::Stage* s = stage();
    if (s) {
        if (!runOnDisplay()) {
            s->setFrameRate(menuFrameRate());
        } else if (s->frameRate() == _frameRateLeft) {
            s->setFrameRate(_frameRateAtDeactivation);
        }
    }
    removeShown(_popShare.get());
    if (!s) {
        return;
    }
    if (_tablet) {
        s->setQuality(platform::StageQuality::Best);
        return;
    }
    app.activate();
    s->setQuality(platform::StageQuality::Medium);
    auto setQuality = [this](platform::StageQuality quality) {
        if (platform::Stage* st = stage()) {
            st->setQuality(quality);
        }
    };
    _qualityLow = loop.callLater(
        kQualityLowAfterMs, [setQuality] { setQuality(platform::StageQuality::Low); }, lifeToken());
    _qualityBest = loop.callLater(
        kQualityBestAfterMs, [setQuality] { setQuality(platform::StageQuality::Best); }, lifeToken());
    app.setSystemIdleMode(NativeApplication::KEEP_AWAKE);
}

double MainApp::menuFrameRate() const {
    if (_tablet) {
        return 60;
    }
    return AppData::isIphoneX ? 60 : 30;
}

}  // namespace shell
