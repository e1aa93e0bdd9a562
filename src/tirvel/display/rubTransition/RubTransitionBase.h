#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Tween.h"
#include "src/tirvel/display/IRubTransition.h"

namespace tirvel::display::rubTransition {

// What the transitions share: the screen they move and the sending of their notifications.
// The screen owns its transition, so the reference to it stays valid for the transition's life.
class RubTransitionBase : public IRubTransition {
  public:
    explicit RubTransitionBase(platform::DisplayObjectContainer& pScreen) : _screen(&pScreen) {}

    // The move under way goes backwards in the history: the sliding transitions read it and
    // clear it. It lives here, below the navigation manager, so that the transitions need
    // nothing above the display contracts; the navigation manager names it
    // AppManager::transiBack.
    static inline bool transiBack = false;

  protected:
    platform::DisplayObjectContainer& screen() const { return *_screen; }
    // The screen as the tweens hold it.
    platform::DisplayObjectPtr screenPtr() const { return _screen->sharedFromThis(); }

    // Sends a RubTransitionEvent of that type, without data.
    void send(const char* type);
    // A tween callback that does nothing once the transition is gone (a tween that ends releases
    // its screen before its end callback runs) and keeps the screen alive while it runs.
    std::function<void()> guarded(std::function<void()> fn);

  private:
    platform::DisplayObjectContainer* _screen;
};

}  // namespace tirvel::display::rubTransition
