#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class Graphics;
class RenderContext;

// A node of the display tree. Parents own their children through shared pointers; the links
// up (parent, stage) are plain pointers that the tree clears whenever a node leaves.
// Display objects are always created with std::make_shared.
class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    DisplayObjectContainer* parent() const { return _parent; }
    Stage* stage() const { return _stage; }
    EventDispatcher* eventParent() const override;
    std::shared_ptr<DisplayObject> sharedFromThis();

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v);
    void setY(double v);
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double v);
    void setScaleY(double v);
    // Degrees, clockwise, normalised to -180..180.
    double rotation() const { return _rotation; }
    void setRotation(double degrees);

    // The local transform; setting it decomposes into position, scale, rotation and skew.
    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    // This object's transform to stage coordinates.
    Matrix concatenatedMatrix() const;

    double alpha() const { return _alpha; }
    void setAlpha(double v);
    bool visible() const { return _visible; }
    void setVisible(bool v);

    const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& ct);

    // A display object whose filled area clips this one; it stops being drawn or hit itself.
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return _maskOwner != nullptr; }

    // A clip rectangle in local coordinates; its origin scrolls the content.
    const std::optional<Rectangle>& scrollRect() const { return _scrollRect; }
    void setScrollRect(std::optional<Rectangle> rect);

    // Caching is a drawing hint only: the picture is the same with or without it.
    bool cacheAsBitmap() const { return _cacheAsBitmap; }
    void setCacheAsBitmap(bool v);
    const std::optional<Matrix>& cacheAsBitmapMatrix() const { return _cacheMatrix; }
    void setCacheAsBitmapMatrix(std::optional<Matrix> m) { _cacheMatrix = std::move(m); }

    // Pointer interaction. Shapes and bitmaps are not interactive: a hit on them goes to the
    // nearest interactive ancestor.
    virtual bool isInteractive() const { return true; }
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool v) { _mouseEnabled = v; }
    bool doubleClickEnabled() const { return _doubleClickEnabled; }
    void setDoubleClickEnabled(bool v) { _doubleClickEnabled = v; }
    bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool v) { _buttonMode = v; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }

    // Size of the bounds in the parent's space; setting it scales the drawing.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Bounds of this object and its children in the space of `space` (stage space if null).
    Rectangle getBounds(const DisplayObject* space) const;
    Rectangle getRect(const DisplayObject* space) const { return getBounds(space); }
    // Bounds under a transform from local space; invisible and alpha-0 parts count.
    virtual Rectangle boundsUnder(const Matrix& toSpace) const;
    // Local bounds of this object's own content, children excluded.
    virtual Rectangle contentBounds() const;

    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;

    // Stage-space hit test: against the bounds, or against the drawn shape with shapeFlag.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;
    // Whether this object's own content is drawn at a local point.
    virtual bool hitContent(double localX, double localY) const;

    // The vector drawing of this object, if it has one.
    virtual Graphics* graphicsOrNull() { return nullptr; }
    virtual const Graphics* graphicsOrNull() const { return nullptr; }
    // Draws content that is neither vector drawing nor children (bitmaps, text, video).
    virtual void drawContent(RenderContext&) const {}

    // Numeric properties by name, for tweens and scripted access.
    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

    // Marks this object as changed, so the stage redraws it.
    void invalidate();
    // Bumped on every change of this object's own look or place.
    uint64_t changeStamp() const { return _changeStamp; }

    // Objects with enter-frame listeners get the frame notice whether on the stage or not.
    static void broadcastEnterFrame();

  protected:
    void listenersChanged(const std::string& type, bool hasAny) override;
    // Runs as the object joins a stage or leaves it, stage() already set, in tree order and
    // before any notice is sent: no code of the application runs meanwhile, and the tree must
    // not change.
    virtual void stageChanged() {}
    bool isContainer() const { return _isContainer; }

  private:
    friend class DisplayObjectContainer;
    friend class Stage;

    void setStageRecursive(Stage* stage);
    void updateMatrixCache() const;

    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    Stage* _stage = nullptr;
    uint64_t _stageStamp = 0;

    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _skew = 0;
    double _alpha = 1;
    bool _visible = true;
    ColorTransform _colorTransform;
    std::shared_ptr<DisplayObject> _mask;
    DisplayObject* _maskOwner = nullptr;
    std::optional<Rectangle> _scrollRect;
    bool _cacheAsBitmap = false;
    std::optional<Matrix> _cacheMatrix;
    bool _mouseEnabled = true;
    bool _buttonMode = false;
    bool _doubleClickEnabled = false;
    bool _useHandCursor = true;
    uint64_t _changeStamp = 0;
    mutable bool _matrixValid = false;
    mutable Matrix _matrixCache;

  protected:
    bool _isContainer = false;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
