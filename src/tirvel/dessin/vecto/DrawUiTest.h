#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/MouseEvent.h"
#include "src/tirvel/dessin/vecto/IDrawUi.h"

namespace tirvel::dessin::vecto {

// Drives a palette clip drawn in the layout editor. Its tool bar "ctUiBase" holds the tool
// buttons "o1" to "o8" (frame 1 normal, 2 selected), the buttons "c1" (line colour), "c2" (fill
// colour) and "t1" (thickness) that open their pickers, and "undo", "redo" (frame 1 enabled,
// 3 disabled) and "clear". The pickers "mcColorSelector", "mcColorSelector2" and
// "mcThicknessSelector" each hold a button bar "ctBt" of "bt0" to "bt4" with the swatches
// "sel0" to "sel4"; "mcColorSelected", "mcColorSelected2" and "mcThicknessSelected" show the
// current choices on frames 1 to 5. Every choice is announced as a DrawUIEvent.
class DrawUiTest : public IDrawUi {
  public:
    // The five entries of both colour pickers; the last, 0, stands for no colour.
    static constexpr std::array<uint32_t, 5> refColor = {0x0040FD, 0xFF0000, 0xFFCC00, 0x33CC00, 0};
    static constexpr std::array<double, 5> refThickness = {1, 2, 3, 4, 5};

    explicit DrawUiTest(platform::DisplayObjectContainerPtr pMc);
    ~DrawUiTest() override;

    void setDefault() override;
    bool enabled() const override { return _isThisEnabled; }
    void setEnabled(bool pValue) override;
    bool enabledUndo() const override { return _isUndoEnabled; }
    void setEnabledUndo(bool pValue) override;
    bool enabledRedo() const override { return _isRedoEnabled; }
    void setEnabledRedo(bool pValue) override;

    platform::DisplayObjectContainerPtr _mcOutils;

  private:
    enum class PickerKind { LineColor, FillColor, Thickness };
    struct Picker {
        PickerKind kind;
        platform::DisplayObjectContainerPtr clip;
        platform::DisplayObjectContainerPtr bar;
        platform::DisplayObjectPtr display;
        // bt0 to bt4: the button at place i has the frame i + 1 and the i-th value.
        std::vector<platform::DisplayObjectPtr> buttons;
    };

    void setUpPicker(PickerKind pKind, const char* pClip, const char* pDisplay);
    void onToolBarClick(platform::MouseEvent& pEvt);
    void onPickerClick(platform::MouseEvent& pEvt);
    void pick(const Picker& pPicker, size_t pIndex);
    void selectTool(const std::string& pButton);
    void setButtonState(const char* pName, bool pEnabled);
    void announce(const std::string& pType, std::any pData = {});
    platform::DisplayObjectPtr toolBarChild(const std::string& pName) const;

    platform::DisplayObjectContainerPtr _toolBar;
    std::vector<Picker> _pickers;
    bool _isThisEnabled = false;
    bool _isUndoEnabled = true;
    bool _isRedoEnabled = true;
};

}  // namespace tirvel::dessin::vecto
