#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/input/MouseEvent.h"
#include "src/tirvel/dessin/vecto/DrawConf.h"
#include "src/tirvel/dessin/vecto/DrawUIEvent.h"
#include "src/tirvel/dessin/vecto/IDrawUi.h"
#include "src/tirvel/dessin/vecto/IDrawer.h"

namespace tirvel::dessin::vecto {

// Binds a drawing surface and a palette: every press on the surface starts a new shape on top
// of it, drawn by the pointer until the release or until the pointer leaves the surface. It
// keeps every shape drawn with an undo stack and a redo stack of their indices, and applies the
// palette's choices to its style record. The surface's first child (its background) is never
// touched; the surface and the palette belong to the creator, the shapes to the controller.
class DrawController : public platform::Object {
  public:
    DrawController(platform::DisplayObjectContainerPtr pSurface, std::shared_ptr<IDrawUi> pOutils);
    ~DrawController() override;
    DrawController(const DrawController&) = delete;
    DrawController& operator=(const DrawController&) = delete;

    // Enabled: listening to the surface with empty history, palette shown. Disabled: every shape
    // erased, deaf to the surface, palette hidden.
    bool enabled() const { return _isEnabled; }
    void setEnabled(bool pValue);

    void onDrawUIEvent(DrawUIEvent& pEvt);
    void eraseAll();
    void undo();
    void redo();

    const DrawConf& drawConf() const { return _drawConf; }
    const std::string& currentTool() const { return _outilAct; }

    // Every shape drawn since the last reset, in drawing order; a shape's index is its place here.
    std::vector<platform::ShapePtr> tabShape;
    // The indices of the shapes on the surface, oldest first: the undo stack.
    std::vector<size_t> tabCurrentShape;
    // The indices of undone shapes, last undone at the end: the redo stack.
    std::vector<size_t> tabRedoShape;

  private:
    void clearHistory();
    void listenToSurface(bool pListen);
    void onPress(platform::MouseEvent& pEvt);
    void onMove(platform::MouseEvent& pEvt);
    void onRelease(platform::MouseEvent& pEvt);
    platform::Point pointerIn(const platform::DisplayObject& pSpace, const platform::MouseEvent& pEvt) const;

    platform::DisplayObjectContainerPtr _surface;
    platform::ShapePtr _surfaceChild;
    std::shared_ptr<IDrawUi> _drawUI;
    DrawConf _drawConf;
    std::unique_ptr<IDrawer> _drawer;
    std::string _outilAct;
    bool _isEnabled = false;
};

}  // namespace tirvel::dessin::vecto
