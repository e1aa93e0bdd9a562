#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/prefs/PrefChoices.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class Library;
}  // namespace platform

namespace prefs {

// The preferences popup over the layout symbol spPopPref: the test mode ("exam": corrections at
// the end; "pedago": each answer corrected at once) and the always-correct tick of the active
// profile. Choices stay pending until the confirm button saves them into the profile's
// preferences record; cancel drops them. The shell hosts it: it puts it on top on
// "ON_SHOW_RQT" and takes it away on either answer.
//
// A save that fails puts the record back as it was, keeps the popup open and sends
// SAVE_FAILED, on which the shell tells the learner through the shared dialog.
class PopPrefs : public platform::Sprite {
  public:
    static constexpr const char* kSymbol = "spPopPref";
    static constexpr const char* ON_SHOW_RQT = "ON_SHOW_RQT";
    static constexpr const char* ON_VALID = "on_valid_bt_pressed";
    static constexpr const char* ON_ABORT = "on_abort_bt_pressed";
    static constexpr const char* SAVE_FAILED = "prefsSaveFailed";
    static constexpr uint32_t kSelectedLabel = 0xFFFFFF;
    static constexpr uint32_t kOtherLabel = 0x000000;

    // Binds the class to its symbol and builds the popup; an error when the symbol lacks a part.
    static platform::Result<std::shared_ptr<PopPrefs>> create(platform::Library& pLibrary);

    PopPrefs();
    ~PopPrefs() override;

    void show(const std::string& pTitre = "Préférences", const std::string& pBt0 = "Annuler",
              const std::string& pBt1 = "Valider");

    int timesShown() const { return _timesShown; }
    // The pending choices.
    const std::string& testModeToReg() const { return _choices.testMode(); }
    bool alwaysCorrToReg() const { return _choices.alwaysCorr(); }
    bool toReg() const { return _choices.touched(); }
    std::shared_ptr<platform::DisplayObjectContainer> part(const std::string& pPath) const;
    bool built() const { return _built; }

  private:
    void build();
    void ini();
    void showChoices();
    void layout();
    void onChange(platform::Event& pEvent);
    void onBtEvent(platform::Event& pEvent);
    void onResize(platform::Event& pEvent);

    bool _built = false;
    int _timesShown = 0;
    PrefChoices _choices;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace prefs
