#pragma once

#include "platform/display/Sprite.h"

namespace prefs {

// The preferences popup, reached through AppData::popupPrefRef. This first version only
// records that it was asked for; the popup with the test mode and the always-correct choice
// takes its place.
class PopPrefs : public platform::Sprite {
  public:
    // Shows the popup with its default title and buttons.
    void show();
    int timesShown() const { return _timesShown; }

  private:
    int _timesShown = 0;
};

}  // namespace prefs
