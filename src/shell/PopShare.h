#pragma once

#include <memory>
#include <string>

#include "platform/clip/MovieClip.h"
#include "platform/core/Result.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class Library;
class MouseEvent;
}  // namespace platform

namespace shell {

// The popup that would post a test result on a social network. show() asks the shell to add it
// on top ("ON_SHOW_RQT"); in waiting mode it shows its waiting text (which says that sharing is
// not available, since nothing is shared from this application) and its close button; otherwise
// the two network buttons, each of which switches to waiting mode and sends its request. The
// close button sends ON_ABORT, on which the shell removes it. While open it follows the stage's
// size.
//
// Its view is the library symbol "spPopShare": the dimming layer "fd" and the content "ct" with
// "box", "separ", "tfTitre", "tfWait", the close button "bt0" (background "fd", label "tf"),
// "btFb" and "btTweet".
class PopShare : public platform::MovieClip {
  public:
    static constexpr const char* ON_SHOW_RQT = "ON_SHOW_RQT";
    static constexpr const char* ON_ABORT = "on_abort_bt_pressed";
    static constexpr const char* FB_RQT = "FB_RQT";
    static constexpr const char* TWEET_RQT = "TWEET_RQT";

    static constexpr const char* kSymbol = "spPopShare";
    static constexpr uint32_t kTitleColor = 0x099DFF;

    static platform::Result<std::shared_ptr<PopShare>> create(platform::Library& library);
    // Whether the instance found every part of its symbol.
    bool built() const;

    PopShare();
    ~PopShare() override;

    void show(const std::string& title, bool pWait = false);
    void closeMe();

    bool waiting() const { return _waiting; }

  protected:
    void childrenReady() override;

  private:
    struct View;

    void setWaiting(bool waiting);
    void layOutOnStage();
    void onCloseClick(platform::MouseEvent& event);
    void onFbClick(platform::MouseEvent& event);
    void onTweetClick(platform::MouseEvent& event);
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onStageResize(platform::Event& event);

    std::unique_ptr<View> _view;
    bool _waiting = false;
};

}  // namespace shell
