#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "hosts/common/KeyNames.h"
#include "platform/core/TraceLog.h"
#include "platform/device/DeviceKeys.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/PointerInput.h"
#include "platform/input/KeyboardEvent.h"

namespace hosts {
namespace {

constexpr int kWindowMargin = 80;

platform::StageOrientation turned(platform::StageOrientation o, bool clockwise) {
    using platform::StageOrientation;
    // Going clockwise: default -> rotatedRight -> upsideDown -> rotatedLeft -> default.
    static const StageOrientation order[] = {StageOrientation::Default, StageOrientation::RotatedRight,
                                             StageOrientation::UpsideDown, StageOrientation::RotatedLeft};
    int i = 0;
    for (int k = 0; k < 4; ++k) {
        if (order[k] == o) {
            i = k;
        }
    }
    return order[(i + (clockwise ? 1 : 3)) % 4];
}

}  // namespace

DesktopHost::DesktopHost(platform::Platform& platform, platform::DeviceProfile profile, Hooks hooks,
                         std::string screenshotFolder)
    : _platform(platform),
      _profile(std::move(profile)),
      _hooks(std::move(hooks)),
      _screenshotFolder(std::move(screenshotFolder)) {}

DesktopHost::~DesktopHost() {
    _platform.loop().setWakeHook(nullptr);
    if (_texture)
        SDL_DestroyTexture(_texture);
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopHost::open() {
    // Without a valid runtime folder no Wayland compositor can be reached, and probing for one
    // only puts "XDG_RUNTIME_DIR is invalid" on the console: X11 is the way then.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (!runtime || !std::filesystem::is_directory(runtime, ec)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        platform::trace(std::string("desktop: no display: ") + SDL_GetError());
        return false;
    }
    // Without a window system SDL may still start a console or off-screen driver, whose
    // window nobody would see.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland" && driver != "windows" && driver != "cocoa") {
        platform::trace("desktop: no window system (video driver \"" + driver + "\")");
        return false;
    }
    _wakeEvent = SDL_RegisterEvents(1);
    uint32_t wake = _wakeEvent;
    _platform.loop().setWakeHook([wake] {
        SDL_Event e{};
        e.type = wake;
        SDL_PushEvent(&e);
    });
    std::string title = "roadcode — " + _profile.name;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 400, 700,
                               SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        platform::trace(std::string("desktop: cannot open a window: ") + SDL_GetError());
        return false;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        platform::trace(std::string("desktop: cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    fitWindow();
    platform::NativeApplication::instance().setExitHook([this](int) { _quit = true; });
    SDL_StartTextInput();
    return true;
}

void DesktopHost::fitWindow() {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(_window), &usable);
    int w = _platform.stage().fullScreenWidth(), h = _platform.stage().fullScreenHeight();
    double sx = static_cast<double>(usable.w - kWindowMargin) / std::max(1, w);
    double sy = static_cast<double>(usable.h - kWindowMargin) / std::max(1, h);
    _scale = std::min({1.0, sx, sy});
    SDL_SetWindowSize(_window, static_cast<int>(std::lround(w * _scale)),
                      static_cast<int>(std::lround(h * _scale)));
    SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

int DesktopHost::run() {
    auto& loop = _platform.loop();
    while (!_quit && !loop.quitRequested()) {
        int64_t wait = loop.microsUntilNext();
        handleEvents(static_cast<int>(std::clamp<int64_t>((wait + 999) / 1000, 0, 16)));
        loop.runDue();
        present();
    }
    return platform::NativeApplication::instance().exitCode();
}

void DesktopHost::handleEvents(int waitMs) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, waitMs)) {
        return;
    }
    auto& input = _platform.stage().input();
    do {
        switch (e.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                SDL_CaptureMouse(SDL_TRUE);  // the release arrives even outside the window
                if (SDL_GetModState() & KMOD_CTRL) {
                    _zooming = true;
                    _zoomX = toStageX(e.button.x);
                    _zoomY = _zoomLastY = toStageY(e.button.y);
                    input.zoom(platform::GesturePhase::Begin, 1.0, _zoomX, _zoomY);
                } else {
                    input.pointerDown(toStageX(e.button.x), toStageY(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (_zooming) {
                    double y = toStageY(e.motion.y);
                    input.zoom(platform::GesturePhase::Update, std::exp((_zoomLastY - y) / 200.0), _zoomX,
                               _zoomY);
                    _zoomLastY = y;
                } else {
                    input.pointerMove(toStageX(e.motion.x), toStageY(e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                SDL_CaptureMouse(SDL_FALSE);
                if (_zooming) {
                    _zooming = false;
                    input.zoom(platform::GesturePhase::End, 1.0, _zoomX, _zoomY);
                } else {
                    input.pointerUp(toStageX(e.button.x), toStageY(e.button.y));
                }
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                input.wheel(toStageX(x), toStageY(y), e.wheel.y * 3);
                break;
            }
            case SDL_TEXTINPUT:
                if (_hooks.typeText && !(SDL_GetModState() & KMOD_CTRL)) {
                    _hooks.typeText(e.text.text);
                }
                break;
            case SDL_KEYDOWN:
                handleKey(&e);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    _platform.stage().markAllChanged();
                }
                break;
            default:
                break;
        }
    } while (SDL_PollEvent(&e));
}

void DesktopHost::handleKey(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    auto& app = platform::NativeApplication::instance();
    bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
    SDL_Keycode k = e.key.keysym.sym;
    if (ctrl && (k == SDLK_LEFT || k == SDLK_RIGHT)) {
        auto& stage = _platform.stage();
        if (stage.deviceRotated(turned(stage.deviceOrientation(), k == SDLK_RIGHT))) {
            fitWindow();
        }
        return;
    }
    if (ctrl && k == SDLK_b) {
        if (app.isActive()) {
            app.systemDeactivated();
        } else {
            app.systemActivated();
        }
        return;
    }
    if (ctrl && k == SDLK_s) {
        takeScreenshot();
        return;
    }
    std::optional<KeyPress> key;
    if (k == SDLK_ESCAPE)
        key = keyNamed("back");
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
        key = keyNamed("enter");
    else if (k == SDLK_BACKSPACE)
        key = keyNamed("backspace");
    else if (k == SDLK_LEFT)
        key = keyNamed("left");
    else if (k == SDLK_RIGHT)
        key = keyNamed("right");
    else if (k == SDLK_UP)
        key = keyNamed("up");
    else if (k == SDLK_DOWN)
        key = keyNamed("down");
    else if (k >= SDLK_a && k <= SDLK_z)
        key = keyNamed(std::string(1, static_cast<char>(k)));
    else if (k >= SDLK_0 && k <= SDLK_9)
        key = keyNamed(std::string(1, static_cast<char>(k)));
    if (key) {
        platform::DeviceKeys::press(_platform.stage(), key->keyCode, key->charCode);
    }
}

// The next free screenshot-N.png of the folder, so an earlier run's pictures stay. The picture is
// written under a temporary name and renamed once whole, so a screenshot-N.png is never half written.
void DesktopHost::takeScreenshot() {
    std::error_code ec;
    std::filesystem::create_directories(_screenshotFolder, ec);
    std::string path;
    for (int n = 1;; ++n) {
        path = _screenshotFolder + "/screenshot-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(path, ec)) {
            break;
        }
    }
    const std::string partial = path + ".part";
    bool written = _hooks.screenshot && _hooks.screenshot(partial);
    if (written) {
        std::filesystem::rename(partial, path, ec);
        written = !ec;
    }
    if (written) {
        std::printf("screenshot: %s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::filesystem::remove(partial, ec);
        std::fprintf(stderr, "roadcode: could not write the screenshot %s\n", path.c_str());
    }
}

int DesktopHost::statusBarOffset() const {
    return std::max(0, _platform.stage().fullScreenHeight() - _platform.stage().stageHeight());
}

void DesktopHost::present() {
    if (!_hooks.render) {
        return;
    }
    Frame frame = _hooks.render();
    if (!frame.pixels) {
        return;
    }
    if (!_texture || frame.width != _textureW || frame.height != _textureH) {
        if (_texture) {
            SDL_DestroyTexture(_texture);
        }
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        _textureW = frame.width;
        _textureH = frame.height;
    }
    SDL_UpdateTexture(_texture, nullptr, frame.pixels, frame.stride);
    SDL_SetRenderDrawColor(_renderer, 0x5F, 0xB6, 0xEA, 0xFF);
    SDL_RenderClear(_renderer);
    SDL_Rect dest{0, static_cast<int>(std::lround(statusBarOffset() * _scale)),
                  static_cast<int>(std::lround(frame.width * _scale)),
                  static_cast<int>(std::lround(frame.height * _scale))};
    SDL_RenderCopy(_renderer, _texture, nullptr, &dest);
    SDL_RenderPresent(_renderer);
}

}  // namespace hosts
