#pragma once

#include "platform/events/EventDispatcher.h"

namespace modules {

// The answer countdown on the header indicator mcIndicCl, ticks of 1000 ms. Sends "timeOut"
// when it runs out and "onEmoPlayed" when an emoticon animation has ended, on events().
class ITimerQ {
  public:
    static constexpr const char* TIME_OUT = "timeOut";
    static constexpr const char* ON_EMO_PLAYED = "onEmoPlayed";

    virtual ~ITimerQ() = default;

    virtual platform::EventDispatcher& events() = 0;

    // Starts or continues.
    virtual void start() = 0;
    // Stops, the warning animation too.
    virtual void stop() = 0;
    // Stopped and back to zero, segments hidden, warning to its first frame; with
    // pDropEmoticon the emoticon back to neutral and its end no longer awaited.
    virtual void raz(bool pDropEmoticon = true) = 0;
    // raz(), then the happy / sad face, "onEmoPlayed" at the end of its animation.
    virtual void playEmoGood() = 0;
    virtual void playEmoBad() = 0;
    virtual void showMcLastSecond(bool pVisible) = 0;
    virtual void adaptSurfaceToStage(bool pLandscape = false, bool pInverse = false) = 0;
};

}  // namespace modules
