#pragma once

#include <memory>

#include "src/prefs/PrefChoices.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
}  // namespace platform

namespace rubs {

// The preferences screen: the test mode and the always-correct tick of the active profile as a
// full screen, main screen [8] and over-layer screen [1] of the screen map. Its artwork
// (mcPrefs) is shown as drawn. Each time it comes on stage it loads the stored choices; its mode
// buttons and check box change the pending ones; "Valider" asks the over-layer to close and
// "Annuler" first drops the pending choices. The choices are saved when the screen leaves the
// stage, if the learner touched them. A save that fails leaves the record as it was and tells the
// learner through the shared dialog.
class Prefs : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcPrefs";
    static constexpr uint32_t kChosen = 0x000000;
    static constexpr uint32_t kOther = 0xFFFFFF;

    explicit Prefs(const tirvel::display::RubNode& pData);
    ~Prefs() override;

    const prefs::PrefChoices& choices() const { return _choices; }
    std::shared_ptr<platform::DisplayObjectContainer> artwork() const { return _art; }
    // A part of the artwork by its path of names ("ctBt/btValid").
    std::shared_ptr<platform::DisplayObject> part(const std::string& pPath) const;

  private:
    void build();
    void showChoices();
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);
    void onTap(platform::MouseEvent& pEvent);
    void closeRequest();

    std::shared_ptr<platform::DisplayObjectContainer> _art;
    std::shared_ptr<platform::DisplayObjectContainer> _ctBt;
    prefs::PrefChoices _choices;
};

}  // namespace rubs
