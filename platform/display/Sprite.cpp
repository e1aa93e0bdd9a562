#include "platform/display/Sprite.h"

#include "platform/display/PointerInput.h"
#include "platform/display/Stage.h"

namespace platform {

Sprite::Sprite() {
    _graphics.setChangeHook([this] { invalidate(); });
}

void Sprite::startDrag(bool lockCenter, std::optional<Rectangle> bounds) {
    if (Stage* s = stage()) {
        s->input().startDrag(*this, lockCenter, std::move(bounds));
    }
}

void Sprite::stopDrag() {
    if (Stage* s = stage()) {
        s->input().stopDrag(*this);
    }
}

}  // namespace platform
