#pragma once

#include <string>

#include "hosts/common/HostSetup.h"
#include "platform/render/Renderer.h"

namespace hosts {

// Plays a script (the default one when none is given) on the virtual clock, writing the
// screenshots and the trace log into the output folder. Returns the process exit code.
int runHeadless(platform::Platform& platform, platform::Renderer& renderer, const HostOptions& options);

}  // namespace hosts
