#include "src/ui/PressFeedback.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/input/MouseEvent.h"

namespace ui {

using platform::MouseEvent;

PressFeedback::PressFeedback(platform::DisplayObjectContainer& pTile, std::vector<std::string> pParts)
    : _tile(pTile), _parts(std::move(pParts)) {
    listen();
}

PressFeedback::PressFeedback(platform::DisplayObjectContainer& pTile, std::vector<std::string> pHighlights,
                             Picker pPick)
    : _tile(pTile), _parts(std::move(pHighlights)), _pick(std::move(pPick)) {
    showHighlight("");
    listen();
}

void PressFeedback::listen() {
    platform::ListenerOptions options{false, 0, this, _life};
    _tile.addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event& e) { onAdded(e); }, options);
    _tile.addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event& e) { onRemoved(e); }, options);
    _tile.addEventListener(
        MouseEvent::MOUSE_DOWN,
        [this](platform::Event& e) {
            if (!_stage) {
                return;
            }
            auto* press = dynamic_cast<MouseEvent*>(&e);
            const platform::Point at =
                press ? _tile.globalToLocal({press->stageX, press->stageY}) : platform::Point{0, 0};
            pressAt(at.x, at.y);
        },
        options);
    _tile.addEventListener(
        MouseEvent::MOUSE_UP,
        [this](platform::Event&) {
            if (_stage) {
                setMouseUp();
            }
        },
        options);
    _tile.addEventListener(
        MouseEvent::MOUSE_OUT,
        [this](platform::Event&) {
            if (_stage) {
                setMouseOut();
            }
        },
        options);
    _stage = _tile.stage();
}

PressFeedback::~PressFeedback() {
    watchStage(false);
    _tile.removeEventListenersOf(this);
}

void PressFeedback::setMouseDown() {
    pressAt(0, 0);
}

void PressFeedback::pressAt(double pLocalX, double pLocalY) {
    _pressed = true;
    if (_pick) {
        showHighlight(_pick(pLocalX, pLocalY));
    } else {
        setOffset(kPressedOffset);
    }
    watchStage(true);
}

void PressFeedback::setMouseUp() {
    _pressed = false;
    if (_pick) {
        showHighlight("");
    } else {
        setOffset(0);
    }
    watchStage(false);
}

void PressFeedback::showHighlight(const std::string& pName) {
    for (const std::string& name : _parts) {
        if (std::shared_ptr<platform::DisplayObject> part = _tile.getChildByName(name)) {
            part->setVisible(name == pName);
        }
    }
}

void PressFeedback::setMouseOut() {
    setMouseUp();
}

void PressFeedback::setOffset(double pOffset) {
    for (const std::string& name : _parts) {
        std::shared_ptr<platform::DisplayObject> part = _tile.getChildByName(name);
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

void PressFeedback::watchStage(bool pWatch) {
    if (pWatch == _watching || (pWatch && !_stage)) {
        return;
    }
    if (pWatch) {
        _stage->addEventListener(MouseEvent::MOUSE_MOVE, [this](platform::Event& e) { onStageMove(e); },
                                 {true, 1, this, _life});
    } else if (_stage) {
        _stage->removeEventListenersOf(this);
    }
    _watching = pWatch;
}

void PressFeedback::onStageMove(platform::Event& pEvent) {
    auto* move = dynamic_cast<MouseEvent*>(&pEvent);
    if (move && move->buttonDown) {
        setMouseUp();
    }
}

void PressFeedback::onAdded(platform::Event&) {
    _stage = _tile.stage();
}

void PressFeedback::onRemoved(platform::Event&) {
    watchStage(false);
    _stage = nullptr;
}

}  // namespace ui
