#include "hosts/common/AppStart.h"

#include "src/rubs/ScreenClasses.h"
#include "src/shell/Main.h"

namespace hosts {

std::shared_ptr<shell::Main> startApplication(platform::Platform& platform, double delayMs) {
    rubs::ScreenClasses::registerAll();
    auto launcher = std::make_shared<shell::Main>(delayMs);
    platform.stage().addChild(launcher);
    return launcher;
}

}  // namespace hosts
