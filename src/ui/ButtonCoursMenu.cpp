#include "src/ui/ButtonCoursMenu.h"

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"

namespace ui {

platform::Result<std::shared_ptr<ButtonCoursMenu>> ButtonCoursMenu::create(platform::Library& pLibrary) {
    pLibrary.bindClass(kSymbol, [] { return std::make_shared<ButtonCoursMenu>(); });
    auto made = pLibrary.createAs<ButtonCoursMenu>(kSymbol);
    if (!made) {
        return made.error();
    }
    if (auto bound = (*made)->bindParts(); !bound) {
        return bound.error();
    }
    return made;
}

// The arrow darkens with the background.
ButtonCoursMenu::ButtonCoursMenu()
    : _feedback(std::make_unique<PressFeedback>(*this, std::vector<std::string>{"fd", "fleche"})) {}

ButtonCoursMenu::~ButtonCoursMenu() = default;

platform::Status ButtonCoursMenu::bindParts() {
    _fd = child<platform::DisplayObjectContainer>("fd");
    _fd0 = _fd ? _fd->getChildByName("fd0") : nullptr;
    _tfName = child<platform::TextField>("tfName");
    _fleche = getChildByName("fleche");
    if (!_fd || !_fd0 || !_tfName || !_fleche) {
        return platform::Status::failure("bad-view",
                                         std::string(kSymbol) + " lacks fd, fd.fd0, tfName or fleche");
    }
    // The row is the target of every tap on it.
    setMouseChildren(false);
    return platform::Status::success();
}

}  // namespace ui
