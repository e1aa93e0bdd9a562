#pragma once

#include <functional>
#include <memory>

namespace modules {
class IQcmViews;
}

namespace hosts {

// Wires the quiz engine into the shell: every run that the shell prepares gets a quiz launcher
// made over the loaded layout's library and the views factory. The shell knows only the
// launcher's contract (shell::IQcmLauncher); the launcher itself stands above the shell.
class QcmWiring {
  public:
    QcmWiring() = delete;

    // Makes the views of every run; called once, at the first launch, when the layout's library
    // is loaded. A factory that makes nothing leaves the launch undone (the shell says so).
    using ViewsMaker = std::function<std::shared_ptr<modules::IQcmViews>()>;

    static void wire(ViewsMaker viewsMaker);
    // The shell makes no launcher any more.
    static void unwire();
};

}  // namespace hosts
