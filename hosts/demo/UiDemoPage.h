#pragma once

#include "platform/display/Stage.h"

namespace hosts {

// A second page of the demonstration, opened from a button in the header: a long list that
// scrolls by drag with inertia, buttons that darken or invert while pressed, a stretched button
// and a picture fitted into a box.
void addUiDemoPage(platform::Stage& stage);

}  // namespace hosts
