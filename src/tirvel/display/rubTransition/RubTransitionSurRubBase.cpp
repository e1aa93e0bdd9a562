#include "src/tirvel/display/rubTransition/RubTransitionSurRubBase.h"

#include "src/tirvel/display/RubTransitionEvent.h"

namespace tirvel::display::rubTransition {

RubTransitionSurRubBase::RubTransitionSurRubBase(platform::DisplayObjectContainer& pScreen)
    : RubTransitionBase(pScreen) {
    screen().setY(DROP);
}

std::shared_ptr<platform::Tween> RubTransitionSurRubBase::tween() {
    if (auto existing = _tween.lock()) {
        return existing;
    }
    platform::TweenOptions options;
    options.duration = SECONDS;
    options.paused = true;
    options.onUpdate = guarded([this] {
        if (_watching) {
            _watching = false;
            _firtIni = true;
        }
    });
    options.onComplete = guarded([this] {
        park(_tween.lock());
        send(RubTransitionEvent::ON_OPENFINISHED);
    });
    options.onReverseComplete = guarded([this] {
        park(_tween.lock());
        closeStep();
    });
    auto made = platform::Tween::to(screenPtr(), {platform::TweenProperty{"y", 0, DROP}}, std::move(options));
    _tween = made;
    return made;
}

void RubTransitionSurRubBase::park(const std::shared_ptr<platform::Tween>& tween) {
    _parked = tween && !tween->isPlaying() ? tween : nullptr;
}

void RubTransitionSurRubBase::doOpen() {
    auto t = tween();
    _watching = true;
    t->play();
    park(t);
}

void RubTransitionSurRubBase::doClose() {
    auto t = tween();
    t->reverse();
    if (!_firtIni) {
        t->stop();
    }
    park(t);
    if (!t->isPlaying()) {
        // Not risen since the last close (or already down): nothing to run back.
        closeStep();
    }
}

void RubTransitionSurRubBase::closeStep() {
    send(RubTransitionEvent::ON_GONEXTRQT);
    send(RubTransitionEvent::ON_CLOSEFINISHED);
    _firtIni = false;
}

}  // namespace tirvel::display::rubTransition
