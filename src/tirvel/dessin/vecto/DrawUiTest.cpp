#include "src/tirvel/dessin/vecto/DrawUiTest.h"

#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "src/tirvel/dessin/vecto/DrawUIEvent.h"
#include "src/tirvel/dessin/vecto/VectoDrawer.h"

namespace tirvel::dessin::vecto {
namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::MouseEvent;

struct ToolButton {
    const char* button;
    const char* tool;
    bool sizeConstrained;
    bool filled;
};

constexpr ToolButton kToolButtons[] = {
    {"o1", VectoDrawer::FREEHAND_TOOL, false, false}, {"o2", VectoDrawer::LINE_TOOL, false, false},
    {"o3", VectoDrawer::ARROW_TOOL, false, false},    {"o4", VectoDrawer::LOSANGE_TOOL, true, true},
    {"o5", VectoDrawer::CARRE_TOOL, true, true},      {"o6", VectoDrawer::TRIANGLE_TOOL, true, true},
    {"o7", VectoDrawer::ROUND_TOOL, true, true},      {"o8", VectoDrawer::RECTANGLE_TOOL, false, true},
};

void goTo(const platform::DisplayObjectPtr& object, int frame) {
    if (auto* clip = dynamic_cast<platform::MovieClip*>(object.get())) {
        clip->gotoAndStop(frame);
    }
}

// A button takes the pointer as a whole: its inner parts are never the target.
void asButton(const platform::DisplayObjectPtr& object) {
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(object.get())) {
        c->setMouseChildren(false);
    }
}

void ignorePointer(const platform::DisplayObjectPtr& object) {
    if (!object) {
        return;
    }
    object->setMouseEnabled(false);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(object.get())) {
        c->setMouseChildren(false);
    }
}

// The child of a container that holds the event's target, or none.
platform::DisplayObjectPtr childHit(const DisplayObjectContainer& container, const platform::Event& event) {
    auto* node = dynamic_cast<DisplayObject*>(event.target());
    while (node && node->parent() != &container) {
        node = node->parent();
    }
    return node ? node->sharedFromThis() : nullptr;
}

}  // namespace

DrawUiTest::DrawUiTest(platform::DisplayObjectContainerPtr pMc) : _mcOutils(std::move(pMc)) {
    if (!_mcOutils) {
        return;
    }
    _toolBar = _mcOutils->child<DisplayObjectContainer>("ctUiBase");
    if (_toolBar) {
        _toolBar->setButtonMode(true);
        _toolBar->setUseHandCursor(true);
        _toolBar->addEventListener(MouseEvent::CLICK, this, &DrawUiTest::onToolBarClick, true);
        for (const auto& child : _toolBar->children()) {
            asButton(child);
        }
    } else {
        platform::trace("DrawUiTest: the palette has no tool bar \"ctUiBase\"");
    }
    setUpPicker(PickerKind::LineColor, "mcColorSelector", "mcColorSelected");
    setUpPicker(PickerKind::FillColor, "mcColorSelector2", "mcColorSelected2");
    setUpPicker(PickerKind::Thickness, "mcThicknessSelector", "mcThicknessSelected");
}

DrawUiTest::~DrawUiTest() {
    if (_toolBar) {
        _toolBar->removeEventListener(MouseEvent::CLICK, this, &DrawUiTest::onToolBarClick, true);
    }
    for (auto& picker : _pickers) {
        if (picker.bar) {
            picker.bar->removeEventListener(MouseEvent::CLICK, this, &DrawUiTest::onPickerClick, true);
        }
    }
}

void DrawUiTest::setUpPicker(PickerKind pKind, const char* pClip, const char* pDisplay) {
    Picker picker{pKind,
                  _mcOutils->child<DisplayObjectContainer>(pClip),
                  nullptr,
                  _mcOutils->getChildByName(pDisplay),
                  {}};
    ignorePointer(picker.display);
    if (!picker.clip) {
        platform::trace(std::string("DrawUiTest: the palette has no picker \"") + pClip + "\"");
        return;
    }
    picker.clip->setVisible(false);
    picker.bar = picker.clip->child<DisplayObjectContainer>("ctBt");
    for (int i = 0; i < 5; ++i) {
        std::string index = std::to_string(i);
        platform::DisplayObjectPtr button = picker.bar ? picker.bar->getChildByName("bt" + index) : nullptr;
        asButton(button);
        picker.buttons.push_back(button);
        // A swatch may sit beside the button bar or inside it.
        auto swatch = picker.clip->getChildByName("sel" + index);
        if (!swatch && picker.bar) {
            swatch = picker.bar->getChildByName("sel" + index);
        }
        goTo(swatch, i + 1);
        ignorePointer(swatch);
    }
    if (picker.bar) {
        picker.bar->setButtonMode(true);
        picker.bar->setUseHandCursor(true);
        picker.bar->addEventListener(MouseEvent::CLICK, this, &DrawUiTest::onPickerClick, true);
    }
    _pickers.push_back(std::move(picker));
}

void DrawUiTest::announce(const std::string& pType, std::any pData) {
    DrawUIEvent event(pType, std::move(pData));
    dispatchEvent(event);
}

platform::DisplayObjectPtr DrawUiTest::toolBarChild(const std::string& pName) const {
    return _toolBar ? _toolBar->getChildByName(pName) : nullptr;
}

void DrawUiTest::onToolBarClick(MouseEvent& pEvt) {
    auto button = childHit(*_toolBar, pEvt);
    if (!button) {
        return;
    }
    const std::string& name = button->name();
    for (const auto& t : kToolButtons) {
        if (name == t.button) {
            announce(DrawUIEvent::ON_TOOL_CHANGED, std::string(t.tool));
            announce(DrawUIEvent::ON_SIZECONSTRAINED_CHANGED, t.sizeConstrained);
            announce(DrawUIEvent::ON_FILLED_CHANGED, t.filled);
            selectTool(name);
            return;
        }
    }
    auto show = [this](PickerKind kind) {
        for (auto& picker : _pickers) {
            if (picker.kind == kind) {
                picker.clip->setVisible(true);
            }
        }
    };
    if (name == "c1") {
        show(PickerKind::LineColor);
    } else if (name == "c2") {
        show(PickerKind::FillColor);
    } else if (name == "t1") {
        show(PickerKind::Thickness);
    } else if (name == "undo") {
        announce(DrawUIEvent::ON_UNDO);
    } else if (name == "redo") {
        announce(DrawUIEvent::ON_REDO);
    } else if (name == "clear") {
        announce(DrawUIEvent::ON_ERASE_ALL);
    }
}

void DrawUiTest::onPickerClick(MouseEvent& pEvt) {
    for (const auto& picker : _pickers) {
        if (pEvt.currentTarget() != picker.bar.get()) {
            continue;
        }
        auto button = childHit(*picker.bar, pEvt);
        for (size_t i = 0; button && i < picker.buttons.size(); ++i) {
            if (picker.buttons[i] == button) {
                pick(picker, i);
                return;
            }
        }
        return;
    }
}

void DrawUiTest::pick(const Picker& pPicker, size_t pIndex) {
    uint32_t color = refColor[pIndex];
    // The no-colour entry draws nothing: its opacity is 0.
    double alpha = color == 0 ? 0.0 : 1.0;
    switch (pPicker.kind) {
        case PickerKind::LineColor:
            announce(DrawUIEvent::ON_LINECOLOR_CHANGED, color);
            announce(DrawUIEvent::ON_LINEALPHA_CHANGED, alpha);
            break;
        case PickerKind::FillColor:
            announce(DrawUIEvent::ON_COLOR_CHANGED, color);
            announce(DrawUIEvent::ON_ALPHA_CHANGED, alpha);
            break;
        case PickerKind::Thickness:
            announce(DrawUIEvent::ON_THICKNESS_CHANGED, refThickness[pIndex]);
            break;
    }
    goTo(pPicker.display, static_cast<int>(pIndex) + 1);
    pPicker.clip->setVisible(false);
}

void DrawUiTest::selectTool(const std::string& pButton) {
    if (!_toolBar) {
        return;
    }
    for (const auto& child : _toolBar->children()) {
        if (!child->name().empty() && child->name()[0] == 'o') {
            goTo(child, 1);
        }
    }
    goTo(toolBarChild(pButton), 2);
}

void DrawUiTest::setDefault() {
    selectTool("o1");
    announce(DrawUIEvent::ON_TOOL_CHANGED, std::string(VectoDrawer::FREEHAND_TOOL));
    announce(DrawUIEvent::ON_THICKNESS_CHANGED, refThickness[0]);
    announce(DrawUIEvent::ON_LINECOLOR_CHANGED, refColor[0]);
    announce(DrawUIEvent::ON_COLOR_CHANGED, refColor[0]);
    announce(DrawUIEvent::ON_FILLED_CHANGED, false);
}

void DrawUiTest::setEnabled(bool pValue) {
    _isThisEnabled = pValue;
    if (_mcOutils) {
        _mcOutils->setVisible(pValue);
    }
}

void DrawUiTest::setButtonState(const char* pName, bool pEnabled) {
    auto button = toolBarChild(pName);
    if (!button) {
        return;
    }
    // Clicks still arrive while it is shown disabled; the controller then has nothing to do.
    button->setUseHandCursor(pEnabled);
    goTo(button, pEnabled ? 1 : 3);
}

void DrawUiTest::setEnabledUndo(bool pValue) {
    _isUndoEnabled = pValue;
    setButtonState("undo", pValue);
}

void DrawUiTest::setEnabledRedo(bool pValue) {
    _isRedoEnabled = pValue;
    setButtonState("redo", pValue);
}

}  // namespace tirvel::dessin::vecto
