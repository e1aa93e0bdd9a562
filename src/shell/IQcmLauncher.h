#pragma once

#include <functional>
#include <memory>

#include "platform/display/Sprite.h"

namespace shell {

// What the document object drives of a quiz launcher: the display container that holds the run,
// the frame counter the shell owns while its waiting screen is drawn, and the start. The
// launcher sends "qcm_quit_back_to_main", "qcm_quit_and_gostats" and "qcmShowHelpRequest" on
// its display container. The application's launcher is the quiz engine's QcmLauncher; tests
// hand in their own through MainApp::setQcmLauncherMaker.
class IQcmLauncher {
  public:
    using Maker = std::function<std::shared_ptr<IQcmLauncher>()>;

    virtual ~IQcmLauncher() = default;

    virtual std::shared_ptr<platform::Sprite> display() = 0;
    virtual int& waitForIt() = 0;
    // Reads the series and the engine configuration of the selected mode and starts the run;
    // it may close the run before it returns.
    virtual void loadSerieConfAndLaunch() = 0;
};

}  // namespace shell
