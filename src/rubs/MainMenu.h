#pragma once

#include <array>
#include <memory>
#include <string>

#include "src/tirvel/display/RubId.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
}  // namespace platform

namespace rubs {

// The home screen (screen "2"): four large buttons, lessons, road signs, tests and statistics,
// each an icon and a title. A tap on one asks the navigation manager for its section
// ("RubManagerEvent_maingorub" on the screen itself, recorded in the history). Each time it
// comes on the stage it hides the tablet's side menu and lays itself out for the application
// size; it needs nothing from the profile.
//
// Its view is the library symbol "mcMainMenu", whose "ctMain" holds the buttons "btGoCours",
// "btGoPanneaux", "btGoSerie" and "btGoStats", instances of "mc_itemMainMenu" with the label
// "tf"; the icons are the library bitmaps "Classe162", "Classe163", "Classe165" and
// "Classe164".
class MainMenu : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcMainMenu";

    struct Button {
        const char* name;
        const char* title;
        const char* icon;
    };
    static constexpr std::array<Button, 4> kButtons = {{
        {"btGoCours", "Les Cours", "Classe162"},
        {"btGoPanneaux", "Les Panneaux", "Classe163"},
        {"btGoSerie", "Les Tests", "Classe165"},
        {"btGoStats", "Les Statistiques", "Classe164"},
    }};

    explicit MainMenu(const tirvel::display::RubNode& pData);
    ~MainMenu() override;

    // The path a button asks for, by its index in kButtons, in the layout loaded.
    static tirvel::display::RubPathPtr pathOf(size_t index, bool tabletLayout);

    void setSize(double pW, double pH) override;

    std::shared_ptr<platform::DisplayObjectContainer> ctMain() const { return _ctMain; }
    std::shared_ptr<platform::DisplayObjectContainer> button(size_t index) const {
        return _buttons.at(index);
    }

  private:
    platform::Status build();
    void buildButton(platform::DisplayObjectContainer& button, const Button& spec);
    void onAddedToStage(platform::Event& event);
    void onTap(platform::MouseEvent& event);

    std::shared_ptr<platform::DisplayObjectContainer> _ctMain;
    std::array<std::shared_ptr<platform::DisplayObjectContainer>, 4> _buttons;
};

}  // namespace rubs
