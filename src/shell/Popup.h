#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/clip/MovieClip.h"
#include "platform/core/Result.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class KeyboardEvent;
class Library;
class MouseEvent;
class TextField;
}  // namespace platform

namespace shell {

// The application's one modal dialog: a title, a message or a name entry, and one or two
// buttons, cancel ("bt0") and confirm ("bt1"). It never places itself: show() sends
// "ON_SHOW_RQT", on which the shell adds it on top of everything, and the shell removes it on
// either answer. A caller that needs the answer listens to ON_VALID and ON_ABORT itself and stops
// listening to both when either arrives, since the one instance serves every caller.
//
// The name entry takes a name trimmed of surrounding white space; a blank name does not confirm
// (the dialog stays open), so no caller ever receives an empty name or the name of an earlier
// use. Enter confirms only while the name entry shows and its input has the focus; the focus is
// given back to the stage when the dialog leaves it. While open, the dialog follows the stage's
// size: the dimming layer covers it and the content stays centred.
//
// Its view is the library symbol "spPop": the dimming layer "fd" and the content "ct", holding
// "box", "separ", "tfTitre", "tfDescription", the name entry ("fdPeudoInput", "tfPseudo",
// "tfPseudoInput") and the buttons "bt0" and "bt1" (background "fd", label "tf"; the confirm
// button's background holds an inner "fd" that takes the confirm colour).
class Popup : public platform::MovieClip {
  public:
    static constexpr const char* ON_SHOW_RQT = "ON_SHOW_RQT";
    static constexpr const char* ON_VALID = "on_valid_bt_pressed";
    static constexpr const char* ON_ABORT = "on_abort_bt_pressed";

    static constexpr const char* kSymbol = "spPop";
    static constexpr uint32_t kTitleColor = 0x099DFF;
    static constexpr uint32_t kConfirmColor = 0x10D16D;
    static constexpr uint32_t kAlertTitleColor = 0xC52929;
    static constexpr uint32_t kAlertConfirmColor = 0xD32E32;

    // Binds the class to its symbol and builds the dialog from the library; an error when the
    // symbol is missing or lacks one of its parts.
    static platform::Result<std::shared_ptr<Popup>> create(platform::Library& library);
    // Whether the instance found every part of its symbol.
    bool built() const;

    Popup();
    ~Popup() override;

    // Fills the dialog and asks to be shown. An empty description shows the name entry, cleared,
    // in the message's place.
    void show(const std::string& title, const std::string& cancelLabel, const std::string& confirmLabel,
              const std::string& description = "", bool alert = false, bool hideCancel = false);

    // A typed name as the dialog takes it: without the white space around it.
    static std::string trimmedName(const std::string& typed);

    // The name confirmed last, kept from one use to the next.
    std::string pseudo;
    // Tablet layout: emptied on every confirm; passed on with the name by the profile creation.
    std::string mail;

    // The content, and the name input inside it (for the soft keyboard and the focus).
    std::shared_ptr<platform::DisplayObjectContainer> ct() const;
    std::shared_ptr<platform::TextField> nameInput() const;

  protected:
    void childrenReady() override;

  private:
    struct View;

    void layOutOnStage();
    void onCancelClick(platform::MouseEvent& event);
    void onConfirmClick(platform::MouseEvent& event);
    void onKeyDown(platform::KeyboardEvent& event);
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onStageResize(platform::Event& event);
    // Takes the name entry's text as the confirmed name; false when the entry shows and the
    // name is blank.
    bool takeName();

    std::unique_ptr<View> _view;
};

}  // namespace shell
