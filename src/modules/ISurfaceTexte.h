#pragma once

#include <array>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class Event;
}  // namespace platform

namespace qcmdata {
class Diapo;
}  // namespace qcmdata

namespace modules {

// The question text surface over the text-zone clip: the lead text, the question lines, the
// answers with their letters A to D, and the explanation. After each press on a letter while the
// letters are enabled, a letter clip inside the zone sends "showValid" (at least one letter
// ticked) or "unshowValid" (none), not bubbling: the loop hears them in the capture phase on
// the zone clip.
class ISurfaceTexte {
  public:
    static constexpr const char* SHOW_VALID = "showValid";
    static constexpr const char* UNSHOW_VALID = "unshowValid";

    virtual ~ISurfaceTexte() = default;

    // Takes the slide, clears the pane and the letters (reponseSaisie back to four false),
    // enables the letters and lays out question and explanation.
    virtual void setData(const qcmdata::Diapo& pDiapo) = 0;
    // Shows the question pane (two-digit number in tfNumQuest inside ctTf), hides the explanation.
    virtual void affQuestion(platform::Event* pEvent = nullptr) = 0;
    // Shows the explanation pane, hides the question pane.
    virtual void affReponse(platform::Event* pEvent = nullptr) = 0;
    // Takes both panes off (a video question before its launch time).
    virtual void showNothing() = 0;
    // The correction: letters locked, the slide's right letters marked, pAnswer drawn ticked.
    virtual void affBRPS(const std::array<bool, 4>& pAnswer) = 0;
    // Locks the letters until the next setData, marking nothing. The loop calls it on every
    // path that ends a question (validation, time-out), also when no correction follows, so
    // that no later press changes the recorded letters or brings the validate button back.
    virtual void lockLetters() {}
    // Empties the question pane; resets reponseSaisie unless pExceptUserInput.
    virtual void clearAll(bool pExceptUserInput = false) = 0;
    virtual void adaptSurfaceToStage(bool pLandscape = false, bool pInverse = false) = 0;
    // The letters A to D as the learner ticked them.
    virtual std::array<bool, 4> reponseSaisie() const = 0;
};

}  // namespace modules
