/*
 * Runs a one-second timer and mirrors its count on the indicator's strip, then announces the end
 * of the answer time. The usual cycle is raz() to hide the segments, start() to let onTick()
 * reveal them one by one, and stop() or onComplete() to end. Showing a face resets the countdown
 * first, and the face's end is passed on as an event of this object until a reset drops the face.
 */
#include "src/modules/TimerQ.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/core/TraceLog.h"
#include "platform/events/TimerEvent.h"
#include "src/qcm/MainQcm.h"

namespace modules {

using platform::Event;

namespace {

// The second a segment stands for: "T12" is 12; 0 for any other name.
int segmentNumber(std::string_view pName) {
    if (pName.size() < 2 || pName.front() != 'T') {
        return 0;
    }
    int number = 0;
    const char* end = pName.data() + pName.size();
    // The whole rest of the name must be a number that fits an int: "T1b" stops early and gives 0,
    // as does an overflow.
    auto [stop, error] = std::from_chars(pName.data() + 1, end, number);
    return error == std::errc() && stop == end ? number : 0;
}

}  // namespace

TimerQ::TimerQ(std::shared_ptr<platform::MovieClip> pMcIndic, int pTpsReponseSec)
    : _mcIndic(std::move(pMcIndic)),
      _tpsReponse(pTpsReponseSec),
      _timer(TICK_MS, std::max(0, pTpsReponseSec)) {
    _timer.addEventListener(platform::TimerEvent::TIMER, this, &TimerQ::onTick);
    _timer.addEventListener(platform::TimerEvent::TIMER_COMPLETE, this, &TimerQ::onComplete);
}

TimerQ::~TimerQ() = default;

void TimerQ::start() {
    _timer.start();
}

void TimerQ::stop() {
    _timer.stop();
    if (auto warning = part("cadreR")) {
        warning->stop();
    }
    if (_specialLandscape) {
        if (auto timer = strip()) {
            timer->setVisible(false);
        }
    }
}

void TimerQ::raz(bool pDropEmoticon) {
    auto timer = strip();
    if (timer) {
        // An earlier stop or time-out may have hidden the strip.
        timer->setVisible(true);
    }
    _timer.reset();
    if (timer) {
        for (const platform::DisplayObjectPtr& segment : timer->children()) {
            const int second = segmentNumber(segment->name());
            // Other children give 0 and are left alone, and so are segments past the answer time:
            // with 30 seconds, T31 keeps its state.
            if (second >= 1 && second <= _tpsReponse) {
                segment->setVisible(false);
            }
        }
    }
    if (auto warning = part("cadreR")) {
        warning->gotoAndStop(1);
    }
    // With pDropEmoticon false the face and its listener both stay, so its end is still reported.
    if (_emoListening && pDropEmoticon) {
        _mcIndic->removeEventListener(EMO_PLAYED, this, &TimerQ::onEmoPlayed, true);
        _emoListening = false;
        if (auto face = part("emoticon")) {
            face->gotoAndStop(FACE_NONE);
        }
    }
}

void TimerQ::playEmoGood() {
    playEmo(FACE_GOOD);
}

void TimerQ::playEmoBad() {
    playEmo(FACE_BAD);
}

// The face's animation lives on its frame only, so entering the frame starts it from the top.
void TimerQ::playEmo(int pFrame) {
    // This reset also drops a previous face and its listener, so two faces in a row leave one
    // listener.
    raz();
    auto face = part("emoticon");
    if (!face) {
        return;
    }
    // Listening starts before the face changes frame, so nothing it sends from then on is missed.
    _mcIndic->addEventListener(EMO_PLAYED, this, &TimerQ::onEmoPlayed, true);
    _emoListening = true;
    face->gotoAndStop(pFrame);
}

void TimerQ::showMcLastSecond(bool pVisible) {
    if (auto warning = part("cadreR")) {
        warning->setVisible(pVisible);
    }
}

void TimerQ::playLastSeconds() {
    if (auto warning = part("cadreR")) {
        warning->play();
    }
}

void TimerQ::adaptSurfaceToStage(bool pLandscape, bool) {
    // Outside the tablet layout the flag is left as it is.
    if (qcm::MainQcm::isTabletLayout) {
        _specialLandscape = pLandscape;
    }
}

void TimerQ::onTick(Event&) {
    const int tick = _timer.currentCount();
    if (auto timer = strip()) {
        if (auto segment = timer->getChildByName("T" + std::to_string(tick))) {
            segment->setVisible(true);
        } else {
            platform::trace("TimerQ: no segment T" + std::to_string(tick));
        }
    }
    // With 30 seconds the warning starts at tick 25; the equality lets it start once per
    // countdown.
    if (tick == _tpsReponse - WARNING_SECONDS) {
        playLastSeconds();
    }
}

// The timer has stopped itself after its last tick.
void TimerQ::onComplete(Event&) {
    // The strip is hidden before the event goes out, so a listener that calls raz() keeps the
    // strip it has just shown.
    if (_specialLandscape) {
        if (auto timer = strip()) {
            timer->setVisible(false);
        }
    }
    dispatchEvent(Event(TIME_OUT));
}

void TimerQ::onEmoPlayed(Event&) {
    dispatchEvent(Event(ON_EMO_PLAYED));
}

std::shared_ptr<platform::DisplayObjectContainer> TimerQ::strip() const {
    auto timer = _mcIndic ? _mcIndic->child<platform::DisplayObjectContainer>("mcTimer") : nullptr;
    if (!timer) {
        platform::trace("TimerQ: the indicator has no mcTimer");
    }
    return timer;
}

std::shared_ptr<platform::MovieClip> TimerQ::part(const char* pName) const {
    auto clip = _mcIndic ? _mcIndic->child<platform::MovieClip>(pName) : nullptr;
    if (!clip) {
        platform::trace(std::string("TimerQ: the indicator has no ") + pName + " with frames");
    }
    return clip;
}

}  // namespace modules
