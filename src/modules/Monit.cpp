#include "src/modules/Monit.h"

#include "platform/clip/Library.h"
#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/display/FullScreenEvent.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "src/modules/events/MonitEvent.h"
#include "src/qcm/MainQcm.h"

namespace modules {

using events::MonitEvent;
using platform::Event;

Monit::Monit() {
    setVisible(false);
    addEventListener(platform::MouseEvent::CLICK, this, &Monit::onPress, true);
    addEventListener(Event::ADDED_TO_STAGE, this, &Monit::onAddedToStage);
}

Monit::~Monit() = default;

platform::Result<std::shared_ptr<Monit>> Monit::create(platform::Library& pLibrary) {
    pLibrary.bindClass(SYMBOL, [] { return std::make_shared<Monit>(); });
    return pLibrary.createAs<Monit>(SYMBOL);
}

// The frames carry no actions: the panel rests on its form until code moves it.
void Monit::childrenReady() {
    showFrame(FRAME_FORM);
}

void Monit::openMonit(Event*) {
    if (auto* holder = parent()) {
        holder->setChildIndex(sharedFromThis(), holder->numChildren() - 1);
    }
    if (stageIsFullScreen()) {
        showFrame(FRAME_FULL_SCREEN);
    } else if (_moniteurType == FRAME_DEMO) {
        showFrame(FRAME_DEMO);
    } else if (_moniteurType == FRAME_OPTION) {
        showFrame(FRAME_OPTION);
    } else {
        showFrame(FRAME_FORM);
    }
    setVisible(true);
    dispatchEvent(MonitEvent(MonitEvent::ON_GET_FOCUS));
}

void Monit::onResult(bool pSent) {
    if (!pSent) {
        showFrame(FRAME_FAILED);
        return;
    }
    showFrame(FRAME_SENT);
    // Not cancelled: the panel closes then whatever it shows by that time.
    platform::mainLoop().callLater(
        CLOSE_DELAY_MS, [this] { closeMonit(); }, lifeToken());
}

void Monit::sendMess(const std::string& pMess) {
    showFrame(FRAME_SENDING);
    dispatchEvent(MonitEvent(MonitEvent::ON_SENDMESS_PRESSED, pMess));
}

void Monit::closeMonit() {
    setVisible(false);
    showFrame(FRAME_FORM);
    dispatchEvent(MonitEvent(MonitEvent::ON_LOST_FOCUS));
}

void Monit::onAddedToStage(Event&) {
    // Listening twice is listening once; the handler ignores changes while the panel is off it.
    stage()->addEventListener(platform::FullScreenEvent::FULL_SCREEN, this, &Monit::onFullScreen);
}

void Monit::onFullScreen(platform::FullScreenEvent& pEvent) {
    if (pEvent.fullScreen || stage() == nullptr || !visible()) {
        return;
    }
    closeMonit();
    openMonit();
}

// The form has no controls yet: a press anywhere on the panel is taken and does nothing.
void Monit::onPress(platform::MouseEvent&) {}

void Monit::showFrame(const char* pLabel) {
    if (platform::Status moved = gotoAndStop(pLabel); !moved) {
        platform::trace("Monit: no frame \"" + std::string(pLabel) + "\": " + moved.error().describe());
    }
}

bool Monit::stageIsFullScreen() const {
    platform::Stage* on = stage();
    std::shared_ptr<platform::Stage> host = on ? nullptr : qcm::MainQcm::refStage.lock();
    if (!on) {
        on = host.get();
    }
    return on != nullptr && on->displayState() != platform::DisplayState::Normal;
}

}  // namespace modules
