#include "src/tirvel/dessin/vecto/DrawController.h"

#include <cstdint>
#include <optional>

#include "platform/display/Stage.h"
#include "src/tirvel/dessin/vecto/VectoDrawer.h"

namespace tirvel::dessin::vecto {
namespace {

using platform::MouseEvent;

// A palette may send its numbers as any arithmetic type; anything else is no number.
std::optional<double> numberOf(const std::any& data) {
    if (const auto* d = std::any_cast<double>(&data))
        return *d;
    if (const auto* f = std::any_cast<float>(&data))
        return *f;
    if (const auto* i = std::any_cast<int>(&data))
        return *i;
    if (const auto* u = std::any_cast<unsigned>(&data))
        return *u;
    if (const auto* l = std::any_cast<int64_t>(&data))
        return static_cast<double>(*l);
    if (const auto* b = std::any_cast<bool>(&data))
        return *b ? 1 : 0;
    return std::nullopt;
}

std::optional<uint32_t> colorOf(const std::any& data) {
    if (const auto* u = std::any_cast<uint32_t>(&data))
        return *u;
    auto n = numberOf(data);
    if (!n || !(*n >= 0) || *n > 0xFFFFFF) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*n);
}

std::optional<bool> booleanOf(const std::any& data) {
    if (const auto* b = std::any_cast<bool>(&data))
        return *b;
    if (auto n = numberOf(data))
        return *n != 0;
    return std::nullopt;
}

std::optional<std::string> textOf(const std::any& data) {
    if (const auto* s = std::any_cast<std::string>(&data))
        return *s;
    if (const auto* c = std::any_cast<const char*>(&data))
        return *c ? std::optional<std::string>(*c) : std::nullopt;
    return std::nullopt;
}

}  // namespace

DrawController::DrawController(platform::DisplayObjectContainerPtr pSurface, std::shared_ptr<IDrawUi> pOutils)
    : _surface(std::move(pSurface)), _drawUI(std::move(pOutils)) {
    clearHistory();
    if (_drawUI) {
        _drawUI->addEventListener(DrawUIEvent::ON_ANYTHING_CHANGED, this, &DrawController::onDrawUIEvent);
        _drawUI->setDefault();
    }
    _drawConf.isSizeConstrained = true;
    _drawer = std::make_unique<VectoDrawer>();
    setEnabled(true);
}

DrawController::~DrawController() {
    listenToSurface(false);
    if (_drawUI) {
        _drawUI->removeEventListener(DrawUIEvent::ON_ANYTHING_CHANGED, this, &DrawController::onDrawUIEvent);
    }
}

void DrawController::setEnabled(bool pValue) {
    _isEnabled = pValue;
    if (pValue) {
        // Shapes already on the surface stay there but leave the history.
        clearHistory();
        listenToSurface(true);
    } else {
        eraseAll();
        listenToSurface(false);
    }
    if (_drawUI) {
        _drawUI->setEnabled(pValue);
    }
}

void DrawController::clearHistory() {
    tabShape.clear();
    tabCurrentShape.clear();
    tabRedoShape.clear();
}

void DrawController::listenToSurface(bool pListen) {
    if (!_surface) {
        return;
    }
    if (pListen) {
        _surface->addEventListener(MouseEvent::MOUSE_DOWN, this, &DrawController::onPress);
        _surface->addEventListener(MouseEvent::MOUSE_MOVE, this, &DrawController::onMove);
        _surface->addEventListener(MouseEvent::MOUSE_UP, this, &DrawController::onRelease);
        _surface->addEventListener(MouseEvent::ROLL_OUT, this, &DrawController::onRelease);
    } else {
        _surface->removeEventListener(MouseEvent::MOUSE_DOWN, this, &DrawController::onPress);
        _surface->removeEventListener(MouseEvent::MOUSE_MOVE, this, &DrawController::onMove);
        _surface->removeEventListener(MouseEvent::MOUSE_UP, this, &DrawController::onRelease);
        _surface->removeEventListener(MouseEvent::ROLL_OUT, this, &DrawController::onRelease);
    }
}

platform::Point DrawController::pointerIn(const platform::DisplayObject& pSpace,
                                          const MouseEvent& pEvt) const {
    return pSpace.globalToLocal({pEvt.stageX, pEvt.stageY});
}

void DrawController::onPress(MouseEvent& pEvt) {
    // The shape's origin is the press point on the surface, whatever child took the press.
    auto shape = std::make_shared<platform::Shape>();
    platform::Point at = pointerIn(*_surface, pEvt);
    shape->setX(at.x);
    shape->setY(at.y);
    tabShape.push_back(shape);
    tabCurrentShape.push_back(tabShape.size() - 1);
    _surface->addChild(shape);
    _surfaceChild = shape;
    if (_drawUI) {
        _drawUI->setEnabledRedo(false);
    }
    tabRedoShape.clear();
    if (_drawUI) {
        _drawUI->setEnabledUndo(true);
    }
    _drawer->start(_outilAct, _drawConf, pointerIn(*shape, pEvt), shape);
}

void DrawController::onMove(MouseEvent& pEvt) {
    // Before the first press there is no shape to draw into: the move is ignored.
    if (!_surfaceChild) {
        return;
    }
    platform::Point at = pointerIn(*_surfaceChild, pEvt);
    _drawer->drawTo(at.x, at.y);
    if (platform::Stage* stage = _surface->stage()) {
        stage->invalidateNow();
    }
}

void DrawController::onRelease(MouseEvent&) {
    _drawer->stop();
}

void DrawController::onDrawUIEvent(DrawUIEvent& pEvt) {
    const std::string& kind = pEvt.typeReal;
    if (kind == DrawUIEvent::ON_TOOL_CHANGED) {
        if (auto tool = textOf(pEvt.data))
            _outilAct = *tool;
    } else if (kind == DrawUIEvent::ON_THICKNESS_CHANGED) {
        if (auto n = numberOf(pEvt.data))
            _drawConf.lineThickness = *n;
    } else if (kind == DrawUIEvent::ON_COLOR_CHANGED) {
        if (auto c = colorOf(pEvt.data))
            _drawConf.fillColor = *c;
    } else if (kind == DrawUIEvent::ON_ALPHA_CHANGED) {
        if (auto n = numberOf(pEvt.data))
            _drawConf.setFillAlpha(*n);
    } else if (kind == DrawUIEvent::ON_LINECOLOR_CHANGED) {
        if (auto c = colorOf(pEvt.data))
            _drawConf.lineColor = *c;
    } else if (kind == DrawUIEvent::ON_LINEALPHA_CHANGED) {
        if (auto n = numberOf(pEvt.data))
            _drawConf.lineAlpha = *n;
    } else if (kind == DrawUIEvent::ON_SIZECONSTRAINED_CHANGED) {
        if (auto b = booleanOf(pEvt.data))
            _drawConf.isSizeConstrained = *b;
    } else if (kind == DrawUIEvent::ON_FILLED_CHANGED) {
        if (auto b = booleanOf(pEvt.data))
            _drawConf.isFilled = *b;
    } else if (kind == DrawUIEvent::ON_UNDO) {
        undo();
    } else if (kind == DrawUIEvent::ON_REDO) {
        redo();
    } else if (kind == DrawUIEvent::ON_ERASE_ALL) {
        eraseAll();
    }
}

void DrawController::undo() {
    if (tabCurrentShape.empty()) {
        return;
    }
    size_t index = tabCurrentShape.back();
    tabCurrentShape.pop_back();
    if (_surface) {
        _surface->removeChild(tabShape[index]);
    }
    tabRedoShape.push_back(index);
    if (_drawUI) {
        if (tabCurrentShape.empty()) {
            _drawUI->setEnabledUndo(false);
        }
        _drawUI->setEnabledRedo(true);
    }
}

void DrawController::redo() {
    if (tabRedoShape.empty()) {
        return;
    }
    size_t index = tabRedoShape.back();
    tabRedoShape.pop_back();
    if (_surface) {
        _surface->addChild(tabShape[index]);
    }
    tabCurrentShape.push_back(index);
    if (_drawUI) {
        if (tabRedoShape.empty()) {
            _drawUI->setEnabledRedo(false);
        }
        _drawUI->setEnabledUndo(true);
    }
}

void DrawController::eraseAll() {
    if (_surface && _surface->numChildren() > 1) {
        _surface->removeChildren(1);
    }
    clearHistory();
    if (_drawUI) {
        _drawUI->setEnabledUndo(false);
        _drawUI->setEnabledRedo(false);
    }
}

}  // namespace tirvel::dessin::vecto
