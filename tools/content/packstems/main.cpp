// packstems: the application's content-server settings, for the local content server that
// serves the packs where the application asks for them. Prints one line per setting:
//
//   host PRIMARY_HOST FALLBACK_HOST
//   path PRIMARY_PATH FALLBACK_PATH
//   stem PACK_ID FILE_STEM          (one line for each of the 71 packs)
#include <cstdio>

#include "src/appdata/PopLoad.h"

int main() {
    using appdata::PopLoad;
    std::printf("host %s %s\n", PopLoad::contentHost.c_str(), PopLoad::contentFallbackHost.c_str());
    std::printf("path %s %s\n", PopLoad::kPrimaryPath, PopLoad::kFallbackPath);
    for (const auto& [id, stem] : PopLoad::obRefDb()) {
        std::printf("stem %s %s\n", id.c_str(), stem.c_str());
    }
    return 0;
}
