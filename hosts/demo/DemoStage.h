#pragma once

#include "platform/runtime/Platform.h"

namespace hosts {

// Fills the stage with a few of everything the platform draws: vector shapes with a gradient,
// a bitmap, wrapped French text, an input field and a shape moving under a tween. When the
// build's sample media are there, it also plays a narration and loops a short video. A button in
// the header opens a second page with the toolkit's scrolled list, buttons and fitted picture.
void buildDemoStage(platform::Platform& platform);

}  // namespace hosts
