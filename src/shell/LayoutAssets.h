#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clip/AssetRegistry.h"
#include "platform/clip/Library.h"
#include "platform/core/Result.h"

namespace shell {

// The layout module the launcher loaded, and the one owner of what it brings: the layout's
// library (the clips, sounds and bitmaps of assets/handset or assets/tablet) and the
// application's embedded assets (assets/embedded). Every view creates its clips from library()
// and looks embedded pictures up in embedded(); both are empty until the launcher installs a
// module, and stay as installed for the rest of the run.
class LayoutAssets {
  public:
    LayoutAssets() = delete;

    static constexpr const char* HANDSET = "mvHandset";
    static constexpr const char* TABLET = "mvTab";

    struct Module {
        std::string name;
        std::shared_ptr<platform::Library> library;
        std::shared_ptr<platform::AssetRegistry> embedded;
    };
    using Done = std::function<void(platform::Result<Module>)>;

    // Loads a module by name on a worker and hands it to done on the loop, never inside the
    // call. It fails, saying why, for an unknown name, on a device whose layout modules cannot
    // be loaded (its profile's layoutLoadFails), and when a document, sound or bitmap of the
    // layout's folder or an embedded asset is refused. A missing embedded folder counts as no
    // embedded asset.
    static void load(const std::string& moduleName, Done done);
    // The same work, on the calling thread.
    static platform::Result<Module> loadNow(const std::string& moduleName);

    static void install(Module module);
    static bool installed() { return !moduleName().empty(); }
    static const std::string& moduleName();
    static platform::Library& library();
    // The same library, for what keeps it beyond a call (the quiz views).
    static std::shared_ptr<platform::Library> sharedLibrary();
    static const platform::AssetRegistry& embedded();

    // Back to nothing installed (tests).
    static void reset();
};

}  // namespace shell
