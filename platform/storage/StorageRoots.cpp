#include "platform/storage/StorageRoots.h"

#include <cstdlib>

#include "platform/storage/FileError.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"

namespace platform {
namespace {

StorageRoots gRoots;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

StorageRoots::StorageRoots(const std::string& root, const std::string& installedFolder)
    : _storage(Path::join(root, "storage")),
      _cache(Path::join(root, "cache")),
      _documents(Path::join(root, "documents")),
      _installed(Path::normalize(installedFolder)) {}

Result<StorageRoots> StorageRoots::forDesktop(const std::string& appName,
                                              const std::string& installedFolder) {
    std::string home = environment("HOME");
    std::string data = environment("XDG_DATA_HOME");
    std::string cache = environment("XDG_CACHE_HOME");
    // Relative values are to be ignored, as the XDG rules say.
    if (!Path::isAbsolute(data)) {
        data = home.empty() ? "" : home + "/.local/share";
    }
    if (!Path::isAbsolute(cache)) {
        cache = home.empty() ? "" : home + "/.cache";
    }
    if (data.empty() || cache.empty()) {
        return Result<StorageRoots>::failure(FileError::NOT_FOUND, "neither XDG folders nor HOME are set");
    }
    StorageRoots roots;
    std::string base = Path::join(data, appName);
    roots._storage = Path::join(base, "storage");
    roots._documents = Path::join(base, "documents");
    roots._cache = Path::join(cache, appName);
    roots._installed = Path::normalize(installedFolder);
    return roots;
}

Status StorageRoots::create() const {
    for (const std::string* folder : {&_storage, &_cache, &_documents}) {
        Status made = FileSystem::createDirectories(*folder);
        if (!made) {
            return made;
        }
    }
    return Status::success();
}

std::string StorageRoots::inApplicationStorage(const std::string& relative) const {
    return Path::join(_storage, relative);
}
std::string StorageRoots::inCache(const std::string& relative) const {
    return Path::join(_cache, relative);
}
std::string StorageRoots::inDocuments(const std::string& relative) const {
    return Path::join(_documents, relative);
}
std::string StorageRoots::inInstalled(const std::string& relative) const {
    return Path::join(_installed, relative);
}

const StorageRoots& storageRoots() {
    return gRoots;
}
void setStorageRoots(const StorageRoots& roots) {
    gRoots = roots;
}

}  // namespace platform
