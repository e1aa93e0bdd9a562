// The desktop host: a window that shows the simulated device. Without a display it plays the
// default script headless and says where the screenshots went.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/common/AppStart.h"
#include "hosts/common/HeadlessRun.h"
#include "hosts/common/HostSetup.h"
#include "hosts/demo/DemoStage.h"
#include "hosts/desktop/DesktopHost.h"
#include "platform/core/TraceLog.h"
#include "platform/text/TextField.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = hosts::parseHostOptions(args);
    if (!options.ok()) {
        std::fprintf(stderr, "roadcode: %s\n", options.error().message.c_str());
        return 2;
    }
    if (!options->headless) {
        // The console is the user's: the trace goes to a file, only errors are echoed.
        std::error_code ec;
        std::filesystem::create_directories(options->outDir, ec);
        platform::TraceLog::setFile(options->outDir + "/trace.log");
        platform::TraceLog::setEchoErrorsOnly(true);
        if (auto services = hosts::applyServiceOptions(*options, false); !services) {
            std::fprintf(stderr, "roadcode: %s\n", services.error().describe().c_str());
            return 2;
        }
        hosts::HostRuntime runtime(options->device, false);
        auto* platform = &runtime.platform();
        platform::Renderer renderer;
        platform->setRenderHook([&] { renderer.render(platform->stage()); });
        int64_t presented = -1;
        hosts::DesktopHost::Hooks hooks;
        hooks.render = [&]() -> hosts::Frame {
            if (renderer.framesDrawn() == presented) {
                return {};
            }
            presented = renderer.framesDrawn();
            return {renderer.pixels(), renderer.width(), renderer.height(), renderer.stride()};
        };
        hooks.screenshot = [&](const std::string& path) { return renderer.writePng(path).ok(); };
        hooks.typeText = [&](const std::string& text) {
            platform::TextField::sendTextInput(platform->stage(), text);
        };
        hosts::DesktopHost host(*platform, options->device, hooks, options->outDir + "/screenshots");
        if (host.open()) {
            if (options->demo) {
                hosts::buildDemoStage(*platform);
            } else {
                hosts::startApplication(*platform);
            }
            return host.run();
        }
        std::fprintf(stderr, "roadcode: no display; running headless instead\n");
    }
    hosts::HostRuntime runtime(options->device, true);
    auto* platform = &runtime.platform();
    platform::Renderer renderer;
    platform->setRenderHook([&] { renderer.render(platform->stage()); });
    if (options->demo) {
        hosts::buildDemoStage(*platform);
    } else {
        hosts::startApplication(*platform);
    }
    return hosts::runHeadless(*platform, renderer, *options);
}
