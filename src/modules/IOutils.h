#pragma once

#include <map>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"

namespace modules {

// The quiz tool bar over the editor clip mcOutilsCl. Each button sends one plain event on
// events() (no payload): "quit", "questText"/"repText", "play"/"pause",
// "soundEnabled"/"soundDisabled", "switchTjCorr", "aide", "monit", "diapPrec", "diapSuiv",
// "goresult", "validUserRqt" (btValidUserRqt and btNextQ), "volumeChange",
// "affFullScreen"/"affNormal".
class IOutils {
  public:
    // A preset: tool-bar child name -> on the bar (true) or off it (false).
    using Preset = std::map<std::string, bool>;

    virtual ~IOutils() = default;

    virtual platform::EventDispatcher& events() = 0;

    // Each key of pPreset puts its button on the bar enabled (true) or takes it off (false); a
    // key without a button is skipped. pResetState sets the play and question-text flags to true.
    virtual void iniBtByObConf(const Preset& pPreset, bool pResetState = true) = 0;
    virtual void enableBtByName(const std::string& pName) = 0;
    virtual void disableBtByName(const std::string& pName) = 0;
    // Playing: frame 1; paused: frame 2.
    virtual void switchPlay(bool pPlaying) = 0;
    virtual void switchTexteQuestion(bool pQuestion) = 0;
    virtual void switchFS(bool pFullScreen) = 0;
    // Sets the sound switch, and the level to 4 (on) or 0 (off).
    virtual void switchSound(bool pOn) = 0;
    virtual void adaptSurfaceToStage(bool pLandscape = false, bool pInverse = false) = 0;
    // The named button of the bar, or none; the loop reads where btValidUserRqt and
    // btDiapoPrec lie after a layout to place the indicator in the handset landscape layout.
    virtual platform::DisplayObjectPtr button(const std::string& pName) const = 0;

    // The sound level 0 to 4.
    virtual int volumeAct() const = 0;
    // The always-correct tick.
    virtual bool tjCorr() const = 0;
    // The sound switch.
    virtual bool soundEnabled() const = 0;
};

}  // namespace modules
