#include "platform/render/Bitmap.h"

#include <cmath>

#include "platform/render/RenderContext.h"

namespace platform {
namespace {

bool near(double v, double target) {
    return std::abs(v - target) < 0.001;
}

}  // namespace

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, PixelSnapping snapping, bool smoothing)
    : _snapping(snapping), _smoothing(smoothing) {
    setBitmapData(std::move(data));
}

Bitmap::~Bitmap() {
    if (_data) {
        _data->removeView(this);
    }
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == _data) {
        return;
    }
    if (_data) {
        _data->removeView(this);
    }
    _data = std::move(data);
    if (_data) {
        _data->addView(this);
    }
    invalidate();
}

void Bitmap::setSmoothing(bool on) {
    if (on != _smoothing) {
        _smoothing = on;
        invalidate();
    }
}

void Bitmap::setPixelSnapping(PixelSnapping snapping) {
    if (snapping != _snapping) {
        _snapping = snapping;
        invalidate();
    }
}

Rectangle Bitmap::contentBounds() const {
    if (!_data) {
        return {};
    }
    return _data->rect();
}

void Bitmap::drawContent(RenderContext& context) const {
    if (!_data || _data->disposed()) {
        return;
    }
    Matrix m = context.matrix();
    bool plain = near(m.a, 1) && near(m.d, 1) && m.b == 0 && m.c == 0;
    if (_snapping == PixelSnapping::Always || (_snapping == PixelSnapping::Auto && plain)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
        if (plain) {
            m.a = m.d = 1;
        }
        context.setMatrix(m);
    }
    context.paintBitmap(*_data, _smoothing);
}

}  // namespace platform
