/*
 * Keeps a plane's viewport valid and tells its stage, once it has one, which areas to paint again.
 */
#include "platform/display/VideoPlane.h"

#include <cmath>

#include "platform/display/Stage.h"

namespace platform {
namespace {

// Far beyond any screen, near enough that device pixels stay exact integers.
constexpr double kMaxCoordinate = 1e6;

bool usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

}  // namespace

VideoPlane::~VideoPlane() = default;

Status VideoPlane::setViewPort(const Rectangle& viewPort) {
    const Rectangle& r = viewPort;
    // Each value is checked alone, so x + width may still reach 2e6.
    if (!usable(r.x) || !usable(r.y) || !usable(r.width) || !usable(r.height) || r.width < 0 ||
        r.height < 0) {
        return Status::failure("range", "a video viewport needs finite, non-negative sides");
    }
    if (r == _viewPort) {
        return {};
    }
    // Both places need painting: moving a 50-wide plane from x 0 to 100 notes 0 to 50, now
    // uncovered, and 100 to 150.
    if (_stage) {
        _stage->notePlaneDamage(_viewPort);
        _stage->notePlaneDamage(r);
    }
    _viewPort = r;
    return {};
}

void VideoPlane::pictureChanged() {
    if (_stage) {
        _stage->notePlaneDamage(_viewPort);
    }
}

}  // namespace platform
