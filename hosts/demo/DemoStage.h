#pragma once

#include "platform/core/Platform.h"

namespace hosts {

// Fills the stage with a few of everything the platform draws: vector shapes with a gradient,
// a bitmap, wrapped French text, an input field and a shape moving under a tween.
void buildDemoStage(platform::Platform& platform);

}  // namespace hosts
