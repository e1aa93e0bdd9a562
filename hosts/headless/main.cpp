// The headless host: the application on a virtual clock, driven by a script.
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/common/AppStart.h"
#include "hosts/common/HeadlessRun.h"
#include "hosts/common/HostSetup.h"
#include "hosts/demo/DemoStage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = hosts::parseHostOptions(args);
    if (!options.ok()) {
        std::fprintf(stderr, "roadcode-headless: %s\n", options.error().message.c_str());
        return 2;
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
