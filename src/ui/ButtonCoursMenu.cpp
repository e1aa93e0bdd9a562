#include "src/ui/ButtonCoursMenu.h"

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"

namespace ui {

using platform::MouseEvent;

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

ButtonCoursMenu::ButtonCoursMenu() {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &ButtonCoursMenu::onStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &ButtonCoursMenu::onStage);
    addEventListener(MouseEvent::MOUSE_DOWN, [this](platform::Event&) {
        if (_stage) {
            setMouseDown();
        }
    });
    addEventListener(MouseEvent::MOUSE_UP, [this](platform::Event&) {
        if (_stage) {
            setMouseUp();
        }
    });
    addEventListener(MouseEvent::MOUSE_OUT, [this](platform::Event&) {
        if (_stage) {
            setMouseOut();
        }
    });
}

ButtonCoursMenu::~ButtonCoursMenu() {
    watchStage(false);
}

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

void ButtonCoursMenu::setMouseDown() {
    _pressed = true;
    setOffset(kPressedOffset);
    watchStage(true);
}

void ButtonCoursMenu::setMouseUp() {
    _pressed = false;
    setOffset(0);
    watchStage(false);
}

void ButtonCoursMenu::setMouseOut() {
    setMouseUp();
}

void ButtonCoursMenu::setOffset(double pOffset) {
    for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(_fd.get()), _fleche.get()}) {
        if (!part) {
            continue;
        }
        platform::ColorTransform colour = part->colorTransform();
        colour.redOffset = pOffset;
        colour.greenOffset = pOffset;
        colour.blueOffset = pOffset;
        part->setColorTransform(colour);
    }
}

void ButtonCoursMenu::watchStage(bool pWatch) {
    if (pWatch == _watching || (pWatch && !_stage)) {
        return;
    }
    _watching = pWatch;
    if (pWatch) {
        _stage->addEventListener(MouseEvent::MOUSE_MOVE, this, &ButtonCoursMenu::onStageMove, true, 1);
    } else if (_stage) {
        _stage->removeEventListener(MouseEvent::MOUSE_MOVE, this, &ButtonCoursMenu::onStageMove, true);
    }
}

void ButtonCoursMenu::onStage(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    if (pEvent.type() == platform::Event::REMOVED_FROM_STAGE) {
        setMouseUp();
        _stage = nullptr;
    } else {
        _stage = stage();
    }
}

void ButtonCoursMenu::onStageMove(platform::Event&) {
    setMouseUp();
}

}  // namespace ui
