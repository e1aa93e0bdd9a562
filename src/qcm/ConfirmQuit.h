#pragma once

#include <cstdint>
#include <memory>

#include "platform/clip/MovieClip.h"
#include "platform/core/Result.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class Library;
class MouseEvent;
}  // namespace platform

namespace qcm {

// The quit confirmation of a quiz run: the library clip "ConfirmQuit" with a backdrop "fd" that
// covers the application and the dialog box "ct" (the symbol Symbole97_qcm: "btOui", "btNon",
// "tfTitre", "tfDescription", "box", "separ"). Its texts come with the clip.
//
// A press on "btOui" sends "quitQCM" (no payload); a press on "btNon" hides the overlay; a press
// elsewhere does nothing. Opening it does not pause the run: the narration and the countdown go
// on behind it.
class ConfirmQuit : public platform::MovieClip {
  public:
    static constexpr const char* QUIT_QCM = "quitQCM";
    static constexpr const char* kSymbol = "ConfirmQuit";
    static constexpr uint32_t kYesColor = 0xD32E32;
    static constexpr uint32_t kTitleColor = 0xC52929;

    // Binds the class to its symbol and makes the overlay; an error when the symbol is missing
    // or lacks one of its parts.
    static platform::Result<std::shared_ptr<ConfirmQuit>> create(platform::Library& pLibrary);

    ConfirmQuit();
    ~ConfirmQuit() override;

    bool built() const;

    // The styling of the run (fonts and scale of MainQcm): button parts take no pointer input,
    // bold title and labels, regular description, the yes colour and the title colour, the
    // backdrop at the application size, the title and description sized from the left, then
    // everything scaled by the run's ratio.
    void style();
    // Puts the overlay above its parent's other children and shows it.
    void open(platform::Event* pEvent = nullptr);

    std::shared_ptr<platform::DisplayObjectContainer> ct() const;
    std::shared_ptr<platform::DisplayObject> fd() const;

  protected:
    void childrenReady() override;

  private:
    struct View;

    void onPress(platform::MouseEvent& pEvent);

    std::unique_ptr<View> _view;
};

}  // namespace qcm
