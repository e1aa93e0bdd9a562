#include "src/shell/LayoutAssets.h"

#include <filesystem>

#include "platform/core/EventLoop.h"
#include "platform/core/PendingWork.h"
#include "platform/core/WorkerPool.h"
#include "platform/device/Capabilities.h"
#include "platform/storage/StorageRoots.h"

namespace shell {
namespace {

LayoutAssets::Module& current() {
    static LayoutAssets::Module module{"", std::make_shared<platform::Library>(),
                                       std::make_shared<platform::AssetRegistry>()};
    return module;
}

// The installed folder of each module's layout library.
const char* folderOf(const std::string& moduleName) {
    if (moduleName == LayoutAssets::HANDSET) {
        return "handset";
    }
    if (moduleName == LayoutAssets::TABLET) {
        return "tablet";
    }
    return nullptr;
}

platform::Result<LayoutAssets::Module> readModule(const std::string& name, const std::string& layoutFolder,
                                                  const std::string& embeddedFolder) {
    using R = platform::Result<LayoutAssets::Module>;
    LayoutAssets::Module module{name, std::make_shared<platform::Library>(),
                                std::make_shared<platform::AssetRegistry>()};
    if (auto added = module.library->addFolder(layoutFolder); !added) {
        return R::failure(added.error().code, "layout module " + name + ": " + added.error().message);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(embeddedFolder, ec)) {
        if (auto read = module.embedded->loadFolder(embeddedFolder); !read) {
            return R::failure(read.error().code, "embedded assets: " + read.error().message);
        }
    }
    return module;
}

}  // namespace

platform::Result<LayoutAssets::Module> LayoutAssets::loadNow(const std::string& moduleName) {
    using R = platform::Result<Module>;
    const char* folder = folderOf(moduleName);
    if (!folder) {
        return R::failure("not-found", "no layout module " + moduleName);
    }
    if (platform::Capabilities::profile().layoutLoadFails) {
        return R::failure("unavailable",
                          "the layout module " + moduleName + " cannot be loaded on this device");
    }
    const auto& roots = platform::storageRoots();
    return readModule(moduleName, roots.inInstalled(folder), roots.inInstalled("embedded"));
}

void LayoutAssets::load(const std::string& moduleName, Done done) {
    const char* folder = folderOf(moduleName);
    if (!folder || platform::Capabilities::profile().layoutLoadFails) {
        platform::mainLoop().callLater(0,
                                       [moduleName, done = std::move(done)] { done(loadNow(moduleName)); });
        return;
    }
    const auto& roots = platform::storageRoots();
    std::string layoutFolder = roots.inInstalled(folder);
    std::string embeddedFolder = roots.inInstalled("embedded");
    platform::EventLoop& loop = platform::mainLoop();
    auto ticket = platform::PendingWork::begin("layout");
    // The box outlives the loop, so a load that ends after the loop is gone posts nowhere.
    auto box = loop.postBox();
    platform::WorkerPool::shared().run([moduleName, layoutFolder, embeddedFolder, box, ticket,
                                        done = std::move(done)]() mutable {
        auto result =
            std::make_shared<platform::Result<Module>>(readModule(moduleName, layoutFolder, embeddedFolder));
        box->post([result, ticket, done = std::move(done)]() mutable {
            done(std::move(*result));
            ticket.reset();
        });
    });
}

void LayoutAssets::install(Module module) {
    current() = std::move(module);
}

const std::string& LayoutAssets::moduleName() {
    return current().name;
}

platform::Library& LayoutAssets::library() {
    return *current().library;
}

std::shared_ptr<platform::Library> LayoutAssets::sharedLibrary() {
    return current().library;
}

const platform::AssetRegistry& LayoutAssets::embedded() {
    return *current().embedded;
}

void LayoutAssets::reset() {
    current() =
        Module{"", std::make_shared<platform::Library>(), std::make_shared<platform::AssetRegistry>()};
}

}  // namespace shell
