#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "src/ui/PressFeedback.h"

namespace platform {
class Library;
}  // namespace platform

namespace ui {

// A row of the test history over the layout symbol mcBtItemHisto: the background `fd`, the
// date `tfDate`, the run's title `tfName`, the faults `tfNbFautes` and the passed or failed icon
// (`mcGood`, `mcBad`). `id` is the index of the row's entry in the history. A press darkens the
// row until the release, the pointer leaving it or the first move with the button held.
class ButtonStatHisto : public platform::Sprite {
  public:
    static constexpr const char* kSymbol = "mcBtItemHisto";

    // Binds the class to its symbol and makes a row; an error when the symbol is missing.
    static platform::Result<std::shared_ptr<ButtonStatHisto>> create(platform::Library& pLibrary);

    ButtonStatHisto();
    ~ButtonStatHisto() override;

    int id = -1;

    void setMouseDown() { _feedback->setMouseDown(); }
    void setMouseUp() { _feedback->setMouseUp(); }
    void setMouseOut() { _feedback->setMouseOut(); }
    const PressFeedback& feedback() const { return *_feedback; }

  private:
    std::unique_ptr<PressFeedback> _feedback;
};

}  // namespace ui
