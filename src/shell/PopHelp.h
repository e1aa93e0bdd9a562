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
class TextField;
}  // namespace platform

namespace shell {

// The help of whatever the learner is looking at. Each time the popup joins the stage it reads
// the current screen path (AppData::currentRubId), builds its help key (HelpKey) and shows the
// help text filed under that key in the layout's help document, or, for the three quiz keys
// "12_1" to "12_3", one of the quiz help pictures. It asks to be closed with ON_CLOSE_RQT (a tap
// on the dimming layer or on the close button); the shell removes it. While open it follows the
// stage's size. The help text does not scroll: what lies below the mask is not shown.
//
// Its view is the library symbol "spPopHelp": the dimming layer "fd" and the help box "gbCt",
// holding "box", "separ", the title "tfTitre" (its drawn text is kept), "btCloseHelp", the mask
// "mcMask" and the content "ct" with the help text "tf" and the pictures "mcHelpIm" (frames 1
// to 3 the quiz pictures, frame 4 none).
class PopHelp : public platform::MovieClip {
  public:
    static constexpr const char* ON_CLOSE_RQT = "ON_CLOSE_RQT_HELP";
    static constexpr const char* kSymbol = "spPopHelp";
    // The frame of mcHelpIm that shows no picture.
    static constexpr int kNoPicture = 4;

    static platform::Result<std::shared_ptr<PopHelp>> create(platform::Library& library);
    // Whether the instance found every part of its symbol.
    bool built() const;

    PopHelp();
    ~PopHelp() override;

    // The key shown last, and the frame its pictures rest on.
    const std::string& currentKey() const { return _key; }
    int pictureFrame() const;
    std::shared_ptr<platform::TextField> helpText() const;

  protected:
    void childrenReady() override;

  private:
    struct View;

    void fill();
    void layOutOnStage();
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onStageResize(platform::Event& event);
    void onCloseClick(platform::MouseEvent& event);

    std::unique_ptr<View> _view;
    std::string _key;
};

}  // namespace shell
