#include "hosts/common/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <sstream>

#include "hosts/common/KeyNames.h"
#include "platform/device/DeviceKeys.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/PointerInput.h"

namespace hosts {
namespace {

constexpr int kDragSteps = 10;
constexpr int kPinchSteps = 8;
// An await step's round: the real time given to the work under way, then the virtual time.
constexpr int64_t kAwaitSettleMs = 20;
constexpr int64_t kAwaitAdvanceMs = 20;

std::optional<platform::StageOrientation> orientationNamed(const std::string& name) {
    using platform::StageOrientation;
    if (name == "default")
        return StageOrientation::Default;
    if (name == "rotatedLeft")
        return StageOrientation::RotatedLeft;
    if (name == "rotatedRight")
        return StageOrientation::RotatedRight;
    if (name == "upsideDown")
        return StageOrientation::UpsideDown;
    return std::nullopt;
}

}  // namespace

ScriptRunner::ScriptRunner(platform::Platform& platform, Hooks hooks)
    : _platform(platform), _hooks(std::move(hooks)) {}

platform::Status ScriptRunner::run(const std::vector<ScriptStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& step = steps[i];
        if (step.kind == ScriptStep::Kind::Until) {
            if (!_hooks.expect) {
                return platform::Status::failure("script", "line " + std::to_string(step.line) +
                                                               ": this host cannot check the application");
            }
            if (_hooks.expect(step.text).ok()) {
                i += static_cast<size_t>(step.numbers[0]);
            }
            continue;
        }
        auto status = runStep(step);
        if (!status.ok()) {
            return platform::Status::failure(
                status.error().code, "line " + std::to_string(step.line) + ": " + status.error().message);
        }
    }
    return platform::Status::success();
}

void ScriptRunner::pinch(double x, double y, double scale, double ms) {
    auto& input = _platform.stage().input();
    double step = std::pow(scale > 0 ? scale : 1.0, 1.0 / kPinchSteps);
    input.zoom(platform::GesturePhase::Begin, 1.0, x, y);
    for (int i = 0; i < kPinchSteps; ++i) {
        _platform.loop().advance(static_cast<int64_t>(ms / kPinchSteps));
        input.zoom(platform::GesturePhase::Update, step, x, y);
    }
    input.zoom(platform::GesturePhase::End, 1.0, x, y);
}

platform::Status ScriptRunner::await(const std::string& check) {
    if (!_hooks.expect) {
        return platform::Status::failure("script", "this host cannot check the application");
    }
    auto& loop = _platform.loop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAwaitRealMs);
    for (int64_t advanced = 0;; advanced += kAwaitAdvanceMs) {
        platform::Status status = _hooks.expect(check);
        if (status.ok() || advanced >= kAwaitMs || std::chrono::steady_clock::now() >= deadline) {
            return status;
        }
        // Work still under way is what the step waits for: a settle that times out is no fault.
        (void)loop.settle(kAwaitSettleMs);
        loop.advance(kAwaitAdvanceMs);
    }
}

platform::Status ScriptRunner::runStep(const ScriptStep& step) {
    using K = ScriptStep::Kind;
    auto& input = _platform.stage().input();
    auto& loop = _platform.loop();
    const auto& n = step.numbers;
    switch (step.kind) {
        case K::Wait:
            loop.advance(static_cast<int64_t>(n[0]));
            break;
        case K::Settle:
            return loop.settle(static_cast<int64_t>(n[0]));
        case K::Tap:
            input.pointerDown(n[0], n[1]);
            loop.advance(50);
            input.pointerUp(n[0], n[1]);
            break;
        case K::Press:
            input.pointerDown(n[0], n[1]);
            break;
        case K::Move:
            input.pointerMove(n[0], n[1]);
            break;
        case K::Release:
            input.pointerUp(n[0], n[1]);
            break;
        case K::Drag:
            input.pointerDown(n[0], n[1]);
            for (int i = 1; i <= kDragSteps; ++i) {
                loop.advance(static_cast<int64_t>(n[4] / kDragSteps));
                double t = static_cast<double>(i) / kDragSteps;
                input.pointerMove(n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t);
            }
            input.pointerUp(n[2], n[3]);
            break;
        case K::Pinch:
            pinch(n[0], n[1], n[2], n[3]);
            break;
        case K::Key: {
            auto key = keyNamed(step.text);
            if (!key) {
                return platform::Status::failure("script", "unknown key " + step.text);
            }
            platform::DeviceKeys::press(_platform.stage(), key->keyCode, key->charCode);
            break;
        }
        case K::Type:
            if (_hooks.typeText) {
                _hooks.typeText(step.text);
            }
            break;
        case K::Rotate: {
            auto o = orientationNamed(step.text);
            if (!o) {
                return platform::Status::failure("script", "unknown orientation " + step.text);
            }
            _platform.stage().deviceRotated(*o);
            break;
        }
        case K::Resize: {
            auto& stage = _platform.stage();
            stage.setScreenSize(static_cast<int>(n[0]), static_cast<int>(n[1]), stage.statusBarHeight());
            break;
        }
        case K::FullScreen:
            if (step.text != "on" && step.text != "off") {
                return platform::Status::failure("script", "fullscreen takes on or off, not " + step.text);
            }
            _platform.stage().setDisplayState(step.text == "on" ? platform::DisplayState::FullScreen
                                                                : platform::DisplayState::Normal);
            break;
        case K::Serve:
            if (!_hooks.serve) {
                return platform::Status::failure("script", "this host cannot start a content server");
            }
            return _hooks.serve(step.text);
        case K::Stall:
            if (!_hooks.stall) {
                return platform::Status::failure("script", "this host cannot stall the content server");
            }
            return _hooks.stall(step.text, n[0]);
        case K::Await:
            return await(step.text);
        case K::Until:
            break;
        case K::Launch: {
            if (!_hooks.launch) {
                return platform::Status::failure("script", "this host cannot launch a test");
            }
            std::istringstream words(step.text);
            std::string id, mode;
            words >> id >> mode;
            return _hooks.launch(id, mode);
        }
        case K::Expect:
            if (!_hooks.expect) {
                return platform::Status::failure("script", "this host cannot check the application");
            }
            return _hooks.expect(step.text);
        case K::Go:
        case K::Over: {
            if (!_hooks.navigate) {
                return platform::Status::failure("script", "this host cannot move between screens");
            }
            std::istringstream words(step.text);
            std::vector<std::string> path;
            for (std::string id; words >> id;) {
                path.push_back(id);
            }
            return _hooks.navigate(path, step.kind == K::Over);
        }
        case K::Restart:
            if (!_hooks.restart) {
                return platform::Status::failure("script", "this host cannot restart the application");
            }
            return _hooks.restart();
        case K::File: {
            if (!_hooks.stored) {
                return platform::Status::failure("script", "this host has no application storage");
            }
            std::istringstream words(step.text);
            std::string expect, path;
            words >> expect >> path;
            const bool present = _hooks.stored(path);
            if (present != (expect == "present")) {
                return platform::Status::failure("script", path + (present ? " is there" : " is not there"));
            }
            break;
        }
        case K::Background:
            platform::NativeApplication::instance().systemDeactivated();
            break;
        case K::Foreground:
            platform::NativeApplication::instance().systemActivated();
            break;
        case K::Screenshot:
            if (!_hooks.screenshot || !_hooks.screenshot(step.text)) {
                return platform::Status::failure("io", "could not write screenshot " + step.text);
            }
            break;
    }
    return platform::Status::success();
}

}  // namespace hosts
