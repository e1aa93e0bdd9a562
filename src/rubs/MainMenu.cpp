#include "src/rubs/MainMenu.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/shell/ClipParts.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/RubManagerEvent.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using shell::AppUtils;

namespace {

// Where the icon sits in its button, and its side, in design units.
struct IconPlace {
    double x, y, side;
};
IconPlace iconPlace() {
    return AppData::isTabletLayout ? IconPlace{8, 7, 100} : IconPlace{2, 2, 77};
}

// The top of the buttons, in design units: lower in a portrait tablet, which has room.
double topOf(double width, double height) {
    if (width > height) {
        return 62;
    }
    return AppData::isTabletLayout ? 130 : 15;
}

}  // namespace

MainMenu::MainMenu(const tirvel::display::RubNode& pData) : RubManager(pData) {
    if (auto built = build(); !built) {
        platform::trace("error: the main menu could not be built: " + built.error().describe());
    }
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &MainMenu::onAddedToStage);
}

MainMenu::~MainMenu() = default;

tirvel::display::RubPathPtr MainMenu::pathOf(size_t index, bool tabletLayout) {
    switch (index) {
        case 0:
            return tirvel::display::makeRubPath({4, 0});
        case 1:
            return tirvel::display::makeRubPath({5});
        case 2:
            return tirvel::display::makeRubPath({3, 0});
        default:
            return tabletLayout ? tirvel::display::makeRubPath({6, 1}) : tirvel::display::makeRubPath({6});
    }
}

platform::Status MainMenu::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        return made.error();
    }
    std::shared_ptr<DisplayObjectContainer> menu = *made;
    shell::ClipParts parts;
    _ctMain = parts.find<DisplayObjectContainer>(menu.get(), "ctMain");
    for (size_t i = 0; i < kButtons.size(); ++i) {
        _buttons[i] = parts.find<DisplayObjectContainer>(_ctMain.get(), kButtons[i].name);
    }
    if (!parts.complete()) {
        return platform::Status::failure("bad-view", std::string(kSymbol) + " lacks " + parts.missing());
    }
    _ctMain->addEventListener(platform::MouseEvent::CLICK, this, &MainMenu::onTap);
    for (size_t i = 0; i < kButtons.size(); ++i) {
        buildButton(*_buttons[i], kButtons[i]);
    }
    addChild(menu);
    _ctMain->setX(std::round(AppData::appW / 2 - _ctMain->width() / 2));
    _ctMain->setY(62 * AppData::ratio);
    return platform::Status::success();
}

void MainMenu::buildButton(DisplayObjectContainer& button, const Button& spec) {
    // The button itself is the target of every tap on it.
    button.setMouseChildren(false);
    if (auto label = button.child<platform::TextField>("tf")) {
        AppUtils::setFont(*label, AppData::defaultBoldFont);
        label->setText(spec.title);
        label->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    auto icon = shell::LayoutAssets::library().bitmapData(spec.icon);
    if (icon) {
        const IconPlace place = iconPlace();
        auto bitmap = std::make_shared<platform::Bitmap>(*icon, platform::PixelSnapping::Auto, true);
        bitmap->setX(place.x);
        bitmap->setY(place.y);
        bitmap->setWidth(place.side);
        bitmap->setHeight(place.side);
        button.addChild(bitmap);
    } else {
        platform::trace("error: main menu icon " + std::string(spec.icon) + ": " + icon.error().describe());
    }
    AppUtils::changeInnerRatio(button, true);
    button.setX(button.x() * AppData::ratio);
    button.setY(button.y() * AppData::ratio);
}

void MainMenu::setSize(double pW, double pH) {
    if (!_ctMain) {
        return;
    }
    _ctMain->setX(std::round(pW / 2 - _ctMain->width() / 2));
    _ctMain->setY(topOf(pW, pH) * AppData::ratio);
}

void MainMenu::onAddedToStage(platform::Event& event) {
    if (event.target() != this) {
        return;
    }
    if (AppData::menuLeftRef) {
        AppData::menuLeftRef->showMe(false);
    }
    setSize(AppData::appW, AppData::appH);
}

void MainMenu::onTap(platform::MouseEvent& event) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (event.target() == _buttons[i].get()) {
            auto keep = pin();
            tirvel::display::RubPathPtr path = pathOf(i, AppData::isTabletLayout);
            dispatchEvent(
                tirvel::appManager::RubManagerEvent(tirvel::appManager::RubManagerEvent::MAIN_GORUB, path));
            return;
        }
    }
}

}  // namespace rubs
