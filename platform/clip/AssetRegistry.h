#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

// The application's embedded assets by full name: series thumbnails ("data.VignetteSerie_vignS1"),
// the bytes of the sign pictures ("Main_Panneaux_Assets_pa_a01__swf") and of the category icons.
// They ship as files in the installed folder assets/embedded/, one per asset, named after the
// asset with the file's own extension ("data.VignetteSerie_vignS1.png"), and are read once at
// start-up. Asking for an unknown name gives nothing; the caller decides what to show.
class AssetRegistry {
  public:
    struct Limits {
        size_t maxFiles = 4096;
        size_t maxFileBytes = 8u << 20;
        size_t maxTotalBytes = 256u << 20;
    };

    // Reads every regular file of the folder (not its subfolders). A file whose name is not a
    // plain asset name (letters, digits, '.', '_', '-') is skipped with a trace line; an
    // unreadable folder or a limit passed is an error.
    Status loadFolder(const std::filesystem::path& folder, const Limits& limits);
    Status loadFolder(const std::filesystem::path& folder) { return loadFolder(folder, Limits{}); }

    void add(std::string fullName, std::vector<uint8_t> bytes);
    bool has(std::string_view fullName) const;
    // The asset's bytes, or null when there is none of that name.
    std::shared_ptr<const std::vector<uint8_t>> bytes(std::string_view fullName) const;
    std::vector<std::string> names() const;
    size_t size() const { return _assets.size(); }

    // The asset name a file stands for: its name without the last extension; empty when the
    // file name is not a plain asset name.
    static std::string assetName(const std::string& fileName);

  private:
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>, std::less<>> _assets;
    size_t _totalBytes = 0;
};

}  // namespace platform
