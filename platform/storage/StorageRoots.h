#pragma once

#include <string>

#include "platform/core/Result.h"

namespace platform {

// The folders the application may use. The three writable ones lie under a root that the
// host chooses (the user's data and cache folders on the desktop, a temporary folder in tests);
// the installed folder holds the files shipped with the application and is only read.
class StorageRoots {
  public:
    StorageRoots() = default;
    // Everything under one root: root/storage, root/cache, root/documents.
    StorageRoots(const std::string& root, const std::string& installedFolder);
    // The desktop layout: $XDG_DATA_HOME/appName (default ~/.local/share/appName) holds the
    // storage and documents folders, $XDG_CACHE_HOME/appName (default ~/.cache/appName) the
    // cache.
    static Result<StorageRoots> forDesktop(const std::string& appName, const std::string& installedFolder);

    // Creates the three writable folders when missing.
    Status create() const;

    const std::string& applicationStorage() const { return _storage; }
    const std::string& cache() const { return _cache; }
    const std::string& documents() const { return _documents; }
    const std::string& installed() const { return _installed; }

    // A path below one of the folders, joined and normalised.
    std::string inApplicationStorage(const std::string& relative) const;
    std::string inCache(const std::string& relative) const;
    std::string inDocuments(const std::string& relative) const;
    std::string inInstalled(const std::string& relative) const;

  private:
    std::string _storage;
    std::string _cache;
    std::string _documents;
    std::string _installed;
};

// The process's folders, set once by the host (or a test) before the application starts.
const StorageRoots& storageRoots();
void setStorageRoots(const StorageRoots& roots);

}  // namespace platform
