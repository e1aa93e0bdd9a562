#include "src/transition/RubTransitionSpecialIni.h"

#include "src/metrics/ScreenMetrics.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/display/RubTransitionEvent.h"

namespace transition {

using tirvel::appManager::AppManager;
using tirvel::display::RubTransitionEvent;

void RubTransitionSpecialIni::doOpen() {
    AppManager::transiBack = false;
    start(0, RubTransitionEvent::ON_OPENFINISHED);
}

void RubTransitionSpecialIni::doClose() {
    send(RubTransitionEvent::ON_GONEXTRQT);
    start(-metrics::ScreenMetrics::appW, RubTransitionEvent::ON_CLOSEFINISHED);
}

void RubTransitionSpecialIni::start(double toX, const char* endNotice) {
    platform::TweenOptions options;
    options.paused = true;
    options.onComplete = guarded([this, endNotice] { send(endNotice); });
    platform::Tween::to(screenPtr(), "x", toX, SECONDS, std::move(options))->play();
}

}  // namespace transition
