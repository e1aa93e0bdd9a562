#include "platform/display/Shape.h"

namespace platform {

Shape::Shape() {
    _graphics.setChangeHook([this] { invalidate(); });
}

}  // namespace platform
