#pragma once

#include <string>

#include "platform/clip/MovieClip.h"
#include "platform/core/Result.h"
#include "src/modules/IMonit.h"

namespace platform {
class FullScreenEvent;
class Library;
class MouseEvent;
class Stage;
}  // namespace platform

namespace modules {

// The message-to-instructor panel: the library clip "Monit", whose frames are labelled
// "formulaire" (the form, where the panel rests), "demo", "option", "fullScreenInfo" (a notice
// shown instead of the form while the stage is in full screen), "loadingenvoi", "messgok" and
// "messgerreur". The panel is its own event source (MonitEvent on itself).
//
// Hidden from creation. Opening brings it to the top of its parent, on the frame of its mode,
// and sends ON_GET_FOCUS; closing hides it back on "formulaire" and sends ON_LOST_FOCUS. While
// it is on the stage and shown, the stage leaving full screen closes and re-opens it. Presses
// on it do nothing. Nothing in the panel reaches a network: a send request only goes to its
// listener, whose answer comes back through onResult.
//
// A label the clip lacks is logged and the frame stays where it was.
class Monit : public platform::MovieClip, public IMonit {
  public:
    static constexpr const char* SYMBOL = "Monit";
    static constexpr const char* FRAME_FORM = "formulaire";
    static constexpr const char* FRAME_DEMO = "demo";
    static constexpr const char* FRAME_OPTION = "option";
    static constexpr const char* FRAME_FULL_SCREEN = "fullScreenInfo";
    static constexpr const char* FRAME_SENDING = "loadingenvoi";
    static constexpr const char* FRAME_SENT = "messgok";
    static constexpr const char* FRAME_FAILED = "messgerreur";
    // After a successful send the panel closes this long after the confirmation shows.
    static constexpr int CLOSE_DELAY_MS = 3000;

    Monit();
    ~Monit() override;

    // Binds the class to its symbol and makes a panel; the library's error when the symbol
    // is missing.
    static platform::Result<std::shared_ptr<Monit>> create(platform::Library& pLibrary);

    platform::EventDispatcher& events() override { return *this; }
    platform::DisplayObjectPtr display() override { return sharedFromThis(); }

    void setType(const std::string& pMode) override { _moniteurType = pMode; }
    const std::string& moniteurType() const { return _moniteurType; }
    void openMonit(platform::Event* pEvent = nullptr) override;
    void onResult(bool pSent) override;

  protected:
    void childrenReady() override;
    // The sending step: the sending frame, then ON_SENDMESS_PRESSED with the text. The form has
    // no control wired to it yet.
    void sendMess(const std::string& pMess);
    // The closing step.
    void closeMonit();

  private:
    void onAddedToStage(platform::Event& pEvent);
    void onFullScreen(platform::FullScreenEvent& pEvent);
    void onPress(platform::MouseEvent& pEvent);
    void showFrame(const char* pLabel);
    bool stageIsFullScreen() const;

    std::string _moniteurType = "normal";
};

}  // namespace modules
