#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

namespace platform {
namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// Objects with enter-frame listeners, in the order they started listening.
std::vector<DisplayObject*>& enterFrameList() {
    static std::vector<DisplayObject*> list;
    return list;
}

double normaliseDegrees(double d) {
    if (!std::isfinite(d)) {
        return 0;
    }
    d = std::fmod(d, 360.0);
    if (d > 180) {
        d -= 360;
    } else if (d < -180) {
        d += 360;
    }
    return d;
}

}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    auto& list = enterFrameList();
    std::replace(list.begin(), list.end(), this, static_cast<DisplayObject*>(nullptr));
    if (_mask) {
        _mask->_maskOwner = nullptr;
    }
}

EventDispatcher* DisplayObject::eventParent() const {
    return _parent;
}

std::shared_ptr<DisplayObject> DisplayObject::sharedFromThis() {
    return std::static_pointer_cast<DisplayObject>(pin());
}

void DisplayObject::setX(double v) {
    if (std::isfinite(v) && v != _x) {
        _x = v;
        _matrixValid = false;
        invalidate();
    }
}

void DisplayObject::setY(double v) {
    if (std::isfinite(v) && v != _y) {
        _y = v;
        _matrixValid = false;
        invalidate();
    }
}

void DisplayObject::setScaleX(double v) {
    if (std::isfinite(v) && v != _scaleX) {
        _scaleX = v;
        _matrixValid = false;
        invalidate();
    }
}

void DisplayObject::setScaleY(double v) {
    if (std::isfinite(v) && v != _scaleY) {
        _scaleY = v;
        _matrixValid = false;
        invalidate();
    }
}

void DisplayObject::setRotation(double degrees) {
    degrees = normaliseDegrees(degrees);
    if (degrees != _rotation) {
        _rotation = degrees;
        _matrixValid = false;
        invalidate();
    }
}

void DisplayObject::updateMatrixCache() const {
    double rx = _rotation / kDegrees;
    double ry = (_rotation + _skew) / kDegrees;
    _matrixCache = Matrix{_scaleX * std::cos(rx),
                          _scaleX * std::sin(rx),
                          -_scaleY * std::sin(ry),
                          _scaleY * std::cos(ry),
                          _x,
                          _y};
    _matrixValid = true;
}

Matrix DisplayObject::matrix() const {
    if (!_matrixValid) {
        updateMatrixCache();
    }
    return _matrixCache;
}

void DisplayObject::setMatrix(const Matrix& m) {
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    double rx = std::atan2(m.b, m.a);
    double ry = std::atan2(-m.c, m.d);
    if (m.determinant() < 0) {
        // A mirrored transform: keep it as a negative vertical scale.
        sy = -sy;
        ry = std::atan2(m.c, -m.d);
    }
    _x = m.tx;
    _y = m.ty;
    _scaleX = sx;
    _scaleY = sy;
    _rotation = rx * kDegrees;
    _skew = ry * kDegrees - _rotation;
    _matrixCache = m;
    _matrixValid = true;
    invalidate();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    for (const DisplayObject* p = _parent; p; p = p->_parent) {
        m = p->matrix() * m;
    }
    return m;
}

void DisplayObject::setAlpha(double v) {
    if (!std::isfinite(v)) {
        return;
    }
    v = std::clamp(v, 0.0, 1.0);
    if (v != _alpha) {
        _alpha = v;
        invalidate();
    }
}

void DisplayObject::setVisible(bool v) {
    if (v != _visible) {
        _visible = v;
        invalidate();
    }
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (!(ct == _colorTransform)) {
        _colorTransform = ct;
        invalidate();
    }
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this) {
        return;
    }
    if (_mask) {
        _mask->_maskOwner = nullptr;
        _mask->invalidate();
    }
    _mask = std::move(mask);
    if (_mask) {
        if (_mask->_maskOwner && _mask->_maskOwner != this) {
            _mask->_maskOwner->_mask.reset();
        }
        _mask->_maskOwner = this;
        _mask->invalidate();
    }
    invalidate();
}

void DisplayObject::setScrollRect(std::optional<Rectangle> rect) {
    _scrollRect = std::move(rect);
    invalidate();
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (v != _cacheAsBitmap) {
        _cacheAsBitmap = v;
        invalidate();
    }
}

double DisplayObject::width() const {
    return boundsUnder(matrix()).width;
}
double DisplayObject::height() const {
    return boundsUnder(matrix()).height;
}

void DisplayObject::setWidth(double w) {
    Rectangle local = boundsUnder(Matrix{});
    if (local.width > 0 && std::isfinite(w)) {
        setScaleX(w / local.width);
    }
}

void DisplayObject::setHeight(double h) {
    Rectangle local = boundsUnder(Matrix{});
    if (local.height > 0 && std::isfinite(h)) {
        setScaleY(h / local.height);
    }
}

Rectangle DisplayObject::contentBounds() const {
    return {};
}

Rectangle DisplayObject::boundsUnder(const Matrix& toSpace) const {
    if (_scrollRect) {
        return toSpace.apply(Rectangle{0, 0, _scrollRect->width, _scrollRect->height});
    }
    Rectangle own = contentBounds();
    if (own.width <= 0 && own.height <= 0) {
        return {toSpace.tx, toSpace.ty, 0, 0};
    }
    return toSpace.apply(own);
}

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toStage = concatenatedMatrix();
    Matrix toSpace = space ? space->concatenatedMatrix().inverted() * toStage : toStage;
    return boundsUnder(toSpace);
}

Point DisplayObject::localToGlobal(const Point& p) const {
    return concatenatedMatrix().apply(p);
}
Point DisplayObject::globalToLocal(const Point& p) const {
    return concatenatedMatrix().inverted().apply(p);
}

bool DisplayObject::hitContent(double x, double y) const {
    if (const Graphics* g = graphicsOrNull()) {
        return g->hitTest(x, y);
    }
    return contentBounds().contains(x, y);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) {
        return getBounds(nullptr).contains(stageX, stageY);
    }
    // Walk this subtree looking for drawn content under the point.
    std::vector<const DisplayObject*> stack{this};
    while (!stack.empty()) {
        const DisplayObject* node = stack.back();
        stack.pop_back();
        Point local = node->globalToLocal({stageX, stageY});
        if (node->hitContent(local.x, local.y)) {
            return true;
        }
        if (node->_isContainer) {
            for (const auto& c : static_cast<const DisplayObjectContainer*>(node)->children()) {
                stack.push_back(c.get());
            }
        }
    }
    return false;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

std::optional<double> DisplayObject::numberProperty(std::string_view name) const {
    if (name == "x")
        return _x;
    if (name == "y")
        return _y;
    if (name == "alpha")
        return _alpha;
    if (name == "scaleX")
        return _scaleX;
    if (name == "scaleY")
        return _scaleY;
    if (name == "rotation")
        return _rotation;
    if (name == "width")
        return width();
    if (name == "height")
        return height();
    return std::nullopt;
}

bool DisplayObject::setNumberProperty(std::string_view name, double value) {
    if (name == "x")
        setX(value);
    else if (name == "y")
        setY(value);
    else if (name == "alpha")
        setAlpha(value);
    else if (name == "scaleX")
        setScaleX(value);
    else if (name == "scaleY")
        setScaleY(value);
    else if (name == "rotation")
        setRotation(value);
    else if (name == "width")
        setWidth(value);
    else if (name == "height")
        setHeight(value);
    else
        return false;
    return true;
}

void DisplayObject::invalidate() {
    ++_changeStamp;
    if (_stage) {
        _stage->noteChanged(this);
    }
    if (_maskOwner) {
        _maskOwner->invalidate();
    }
}

void DisplayObject::listenersChanged(const std::string& type, bool hasAny) {
    if (type != Event::ENTER_FRAME) {
        return;
    }
    auto& list = enterFrameList();
    if (hasAny) {
        if (std::find(list.begin(), list.end(), this) == list.end()) {
            list.push_back(this);
        }
    } else {
        std::replace(list.begin(), list.end(), this, static_cast<DisplayObject*>(nullptr));
    }
}

void DisplayObject::broadcastEnterFrame() {
    auto& list = enterFrameList();
    std::erase(list, nullptr);
    // Listeners that start during this frame wait for the next one.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        DisplayObject* object = list[i];
        if (!object) {
            continue;
        }
        auto keep = object->pin();
        Event event(Event::ENTER_FRAME);
        object->dispatchEventHere(event);
    }
}

void DisplayObject::setStageRecursive(Stage* stage) {
    std::vector<DisplayObject*> stack{this};
    while (!stack.empty()) {
        DisplayObject* node = stack.back();
        stack.pop_back();
        node->_stage = stage;
        ++node->_stageStamp;
        node->stageChanged();
        if (node->_isContainer) {
            // Reversed, so the walk goes in tree order: parents first, then children in order.
            const auto& children = static_cast<DisplayObjectContainer*>(node)->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    }
}

}  // namespace platform
