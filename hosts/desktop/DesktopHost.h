#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/device/DeviceProfile.h"
#include "platform/runtime/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace hosts {

// A rendered screen: premultiplied ARGB32 pixels in native byte order.
struct Frame {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The desktop program: an SDL window showing the simulated device screen scaled to fit the
// monitor. The mouse is the finger; keys stand for the device's buttons:
//   Escape: Back            Ctrl+Left / Ctrl+Right: rotate the device
//   Ctrl+B: send to the background and bring back
//   Ctrl+S: screenshot (a PNG in the screenshot folder, whose path is printed)
//   Ctrl + drag: two-finger zoom around the press point
class DesktopHost {
  public:
    struct Hooks {
        // Renders the stage if it changed and gives the picture.
        std::function<Frame()> render;
        std::function<bool(const std::string& path)> screenshot;
        std::function<void(const std::string& text)> typeText;
    };

    DesktopHost(platform::Platform& platform, platform::DeviceProfile profile, Hooks hooks,
                std::string screenshotFolder);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window; false (with the reason in the trace log) when no display is available.
    bool open();
    // Runs until the window closes or the application exits.
    int run();

  private:
    void handleEvents(int waitMs);
    void handleKey(const void* sdlEvent);
    void present();
    void fitWindow();
    double toStageX(int windowX) const { return windowX / _scale; }
    // The status bar sits above the stage in normal display.
    double toStageY(int windowY) const { return windowY / _scale - statusBarOffset(); }
    int statusBarOffset() const;
    void takeScreenshot();

    platform::Platform& _platform;
    platform::DeviceProfile _profile;
    Hooks _hooks;
    std::string _screenshotFolder;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureW = 0, _textureH = 0;
    double _scale = 1;
    bool _quit = false;
    bool _zooming = false;
    double _zoomX = 0, _zoomY = 0, _zoomLastY = 0;
    uint32_t _wakeEvent = 0;
};

}  // namespace hosts
