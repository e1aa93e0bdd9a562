#pragma once

#include <memory>

#include "platform/clip/MovieClip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Timer.h"
#include "src/modules/ITimerQ.h"

namespace modules {

// The answer countdown over the header indicator mcIndicCl: its strip mcTimer holds one
// segment per second, "T1" to "T<n>"; cadreR is the warning animation, at rest on frame 1;
// emoticon shows no face (frame 1), the sad face (2) or the happy face (3), each face an
// animation that stops on its last frame and sends "emoPlayed".
//
// start() ticks once a second: tick k shows segment Tk, tick n - 5 sets the warning playing,
// and after tick n the countdown sends "timeOut". stop() keeps the count; raz() zeroes it. An
// answer time of 0 or less never runs out (the configuration reader refuses one). In the
// tablet layout in landscape a stop or the time-out also hides the strip until the next reset.
//
// The countdown never dereferences a missing part: a missing strip, segment, warning or face
// is logged (but a segment the reset finds missing) and that step is skipped.
class TimerQ : public platform::EventDispatcher, public ITimerQ {
  public:
    static constexpr int TICK_MS = 1000;
    // The warning plays during this many last seconds.
    static constexpr int WARNING_SECONDS = 5;
    static constexpr int FACE_NONE = 1;
    static constexpr int FACE_BAD = 2;
    static constexpr int FACE_GOOD = 3;
    // What each face's animation sends on its last frame.
    static constexpr const char* EMO_PLAYED = "emoPlayed";

    TimerQ(std::shared_ptr<platform::MovieClip> pMcIndic, int pTpsReponseSec);
    ~TimerQ() override;

    platform::EventDispatcher& events() override { return *this; }

    void start() override;
    void stop() override;
    void raz(bool pDropEmoticon = true) override;
    void playEmoGood() override;
    void playEmoBad() override;
    void showMcLastSecond(bool pVisible) override;
    void playLastSeconds();
    void adaptSurfaceToStage(bool pLandscape = false, bool pInverse = false) override;

    const std::shared_ptr<platform::MovieClip>& mcIndic() const { return _mcIndic; }
    int tpsReponse() const { return _tpsReponse; }
    // Ticks done since the last reset.
    int ticks() const { return _timer.currentCount(); }
    bool running() const { return _timer.running(); }

  private:
    void onTick(platform::Event& pEvent);
    void onComplete(platform::Event& pEvent);
    void onEmoPlayed(platform::Event& pEvent);
    void playEmo(int pFrame);
    // The named part of the indicator, logged when missing.
    std::shared_ptr<platform::DisplayObjectContainer> strip() const;
    std::shared_ptr<platform::MovieClip> part(const char* pName) const;

    std::shared_ptr<platform::MovieClip> _mcIndic;
    int _tpsReponse;
    platform::Timer _timer;
    bool _specialLandscape = false;
    bool _emoListening = false;
};

}  // namespace modules
