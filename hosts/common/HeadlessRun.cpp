#include "hosts/common/HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "hosts/common/AppChecks.h"
#include "hosts/common/AppStart.h"
#include "hosts/common/ScriptRunner.h"
#include "platform/core/TraceLog.h"
#include "platform/device/NativeApplication.h"
#include "platform/storage/StorageRoots.h"
#include "platform/text/TextField.h"
#include "tools/contentserver/ContentServer.h"

namespace hosts {

int runHeadless(platform::Platform& platform, platform::Renderer& renderer, const HostOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "headless: cannot create %s: %s\n", options.outDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    platform::TraceLog::setFile(options.outDir + "/trace.log");
    if (auto services = applyServiceOptions(options, true); !services) {
        std::fprintf(stderr, "headless: %s\n", services.error().describe().c_str());
        return 2;
    }

    std::string text = defaultScript(options.demo);
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath);
        if (!in) {
            std::fprintf(stderr, "headless: cannot read %s\n", options.scriptPath.c_str());
            return 2;
        }
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    auto steps = parseScript(text);
    if (!steps.ok()) {
        std::fprintf(stderr, "headless: %s\n", steps.error().message.c_str());
        return 2;
    }

    std::vector<std::string> written;
    ScriptRunner::Hooks hooks;
    hooks.screenshot = [&](const std::string& name) {
        renderer.render(platform.stage());
        std::string path = options.outDir + "/" + name + ".png";
        auto status = renderer.writePng(path);
        if (status.ok()) {
            written.push_back(path);
        }
        return status.ok();
    };
    hooks.typeText = [&](const std::string& typed) {
        platform::TextField::sendTextInput(platform.stage(), typed);
    };
    // Started by the first "serve" step, stopped when the run ends.
    std::unique_ptr<tools::ContentServer> server;
    hooks.serve = [&](const std::string& folder) -> platform::Status {
        if (server) {
            return platform::Status::failure("script", "a content server already runs");
        }
        server = std::make_unique<tools::ContentServer>();
        if (auto started = server->serve(folder); !started) {
            server.reset();
            return started;
        }
        useLocalContentServer("127.0.0.1:" + std::to_string(server->port()), server->caFile());
        std::printf("serving %s on https://127.0.0.1:%d\n", folder.c_str(), server->port());
        return platform::Status::success();
    };
    hooks.stall = [&](const std::string& file, double bytes) -> platform::Status {
        if (!server) {
            return platform::Status::failure("script", "stall needs the content server of a serve step");
        }
        return server->setFaults(R"({"/)" + file + R"(": {"mode": "stall", "after": )" +
                                 std::to_string(static_cast<int64_t>(bytes)) + R"(, "times": 1}})");
    };
    hooks.launch = [&](const std::string& id, const std::string& mode) {
        return launchTest(platform, id, mode);
    };
    AppChecks checks(platform);
    hooks.expect = [&](const std::string& check) {
        // What the content server was asked is the host's to check, not the application's.
        const std::string resumed = "resumed ";
        if (check.starts_with(resumed)) {
            return AppChecks::checkResumed(server ? server->requests() : std::vector<std::string>{},
                                           check.substr(resumed.size()));
        }
        return checks.check(check);
    };
    hooks.navigate = [&](const std::vector<std::string>& path, bool overLayer) {
        return navigate(platform, path, overLayer);
    };
    hooks.restart = [&]() -> platform::Status {
        restartApplication(platform);
        return platform::Status::success();
    };
    hooks.stored = [](const std::string& path) {
        return std::filesystem::exists(platform::storageRoots().inApplicationStorage(path));
    };
    ScriptRunner runner(platform, hooks);
    auto status = runner.run(*steps);
    for (const auto& path : written) {
        std::printf("wrote %s\n", path.c_str());
    }
    std::printf("trace log: %s/trace.log\n", options.outDir.c_str());
    if (!status.ok()) {
        std::fprintf(stderr, "headless: %s\n", status.error().message.c_str());
        return 1;
    }
    const auto& app = platform::NativeApplication::instance();
    if (app.exitRequested() && app.exitCode() != 0) {
        std::fprintf(stderr, "headless: the application ended with code %d (see the trace log)\n",
                     app.exitCode());
        return app.exitCode();
    }
    return 0;
}

}  // namespace hosts
