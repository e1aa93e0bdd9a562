#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/shell/LayoutAssets.h"

namespace platform {
class Bitmap;
class Event;
class TextField;
}  // namespace platform

namespace shell {

class MainApp;

// The launcher, the application's entry: placed on the stage by the host, it shows the logo,
// and after a short delay measures the screen, loads the handset or the tablet layout module
// and shows the module's document object in the logo's place, which starts the application.
// When the module cannot be loaded or cannot start, it says so on the screen and in the trace
// log and ends the application with an error.
class Main : public platform::Sprite {
  public:
    static constexpr double kDelayMs = 600;
    static constexpr int kFailureExitCode = 3;
    static constexpr const char* kFailureText = "L'application n'a pas pu démarrer.";

    // delayMs: the wait before the layout is chosen (a benchmark can skip it).
    explicit Main(double delayMs = kDelayMs);
    ~Main() override;

    // The module chosen for a screen, by its density-independent size.
    static std::string moduleFor(int fullWidth, int fullHeight, double dpi);

    const std::shared_ptr<MainApp>& app() const { return _app; }
    const std::shared_ptr<platform::Bitmap>& logo() const { return _logo; }
    // The message shown when start-up failed; none otherwise.
    const std::shared_ptr<platform::TextField>& failureMessage() const { return _failure; }

  private:
    void onAddedToStage(platform::Event& event);
    void showLogo();
    void chooseLayout();
    void onModuleLoaded(platform::Result<LayoutAssets::Module> module);
    void fail(const std::string& why);

    const double _delayMs;
    bool _launched = false;
    std::shared_ptr<platform::Bitmap> _logo;
    std::shared_ptr<MainApp> _app;
    std::shared_ptr<platform::TextField> _failure;
};

// The launcher's logo, a PNG compiled into the application.
std::span<const uint8_t> launcherLogoPng();

}  // namespace shell
