#include "platform/clip/AssetRegistry.h"

#include <algorithm>
#include <fstream>

#include "platform/core/TraceLog.h"

namespace platform {

namespace {

bool plainName(const std::string& name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

}  // namespace

std::string AssetRegistry::assetName(const std::string& fileName) {
    if (!plainName(fileName)) {
        return {};
    }
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    return fileName.substr(0, dot);
}

Status AssetRegistry::loadFolder(const std::filesystem::path& folder, const Limits& limits) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        trace("assets: cannot read " + folder.string() + ": " + ec.message());
        return Status::failure("io", "cannot read " + folder.string() + ": " + ec.message());
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : it) {
        // Only plain files: a link could lead out of the installed folder.
        if (entry.symlink_status(ec).type() != std::filesystem::file_type::regular) {
            continue;
        }
        // Hidden files (a folder's .gitkeep) are no assets and not worth a word.
        if (entry.path().filename().string().starts_with(".")) {
            continue;
        }
        files.push_back(entry.path());
        if (files.size() > limits.maxFiles) {
            return Status::failure("too-large", "more than " + std::to_string(limits.maxFiles) + " assets");
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string name = assetName(path.filename().string());
        if (name.empty()) {
            trace("assets: skipped " + path.filename().string() + ": not an asset name");
            continue;
        }
        uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > limits.maxFileBytes || _totalBytes + size > limits.maxTotalBytes) {
            trace("assets: " + path.string() + " is unreadable or over the size limits");
            return Status::failure("too-large", path.string() + " is unreadable or over the size limits");
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (!in || (size > 0 &&
                    !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))) {
            trace("assets: cannot read " + path.string());
            return Status::failure("io", "cannot read " + path.string());
        }
        add(std::move(name), std::move(bytes));
    }
    return {};
}

void AssetRegistry::add(std::string fullName, std::vector<uint8_t> bytes) {
    auto it = _assets.find(fullName);
    if (it != _assets.end()) {
        _totalBytes -= it->second->size();
    }
    _totalBytes += bytes.size();
    _assets[std::move(fullName)] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

bool AssetRegistry::has(std::string_view fullName) const {
    return _assets.find(fullName) != _assets.end();
}

std::shared_ptr<const std::vector<uint8_t>> AssetRegistry::bytes(std::string_view fullName) const {
    auto it = _assets.find(fullName);
    return it == _assets.end() ? nullptr : it->second;
}

std::vector<std::string> AssetRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : _assets) {
        out.push_back(name);
    }
    return out;
}

}  // namespace platform
