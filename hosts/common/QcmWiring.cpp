#include "hosts/common/QcmWiring.h"

#include "src/modules/IQcmViews.h"
#include "src/qcm/launcher/QcmLauncher.h"
#include "src/shell/IQcmLauncher.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MainApp.h"

namespace hosts {

namespace {

// The engine's launcher as the shell drives it. It keeps the views alive for as long as its run.
class AppQcmLauncher : public shell::IQcmLauncher {
  public:
    AppQcmLauncher(platform::Library& library, std::shared_ptr<modules::IQcmViews> views)
        : _views(std::move(views)), _launcher(std::make_shared<qcm::QcmLauncher>(library, *_views)) {}

    std::shared_ptr<platform::Sprite> display() override { return _launcher; }
    int& waitForIt() override { return _launcher->waitForIt; }
    void loadSerieConfAndLaunch() override { _launcher->loadSerieConfAndLaunch(); }

  private:
    std::shared_ptr<modules::IQcmViews> _views;
    std::shared_ptr<qcm::QcmLauncher> _launcher;
};

}  // namespace

void QcmWiring::wire(ViewsMaker viewsMaker) {
    auto views = std::make_shared<std::shared_ptr<modules::IQcmViews>>();
    shell::MainApp::setQcmLauncherMaker(
        [viewsMaker = std::move(viewsMaker), views]() -> std::shared_ptr<shell::IQcmLauncher> {
            if (!*views && viewsMaker) {
                *views = viewsMaker();
            }
            if (!*views || !shell::LayoutAssets::installed()) {
                return nullptr;
            }
            return std::make_shared<AppQcmLauncher>(shell::LayoutAssets::library(), *views);
        });
}

void QcmWiring::unwire() {
    shell::MainApp::setQcmLauncherMaker(nullptr);
}

}  // namespace hosts
