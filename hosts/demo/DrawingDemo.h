#pragma once

#include "platform/runtime/Platform.h"

namespace hosts {

// Adds a "Dessin" button to the demonstration stage. It opens a page that covers the stage with
// the drawing surface and its palette, a combo box over a scrolled list with its scroll bar, and
// a thumbnail of the drawing, to be tried by hand; "Fermer" closes it again.
void addDrawingDemo(platform::Platform& platform);

}  // namespace hosts
