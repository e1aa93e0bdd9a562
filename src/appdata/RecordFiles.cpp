#include "src/appdata/RecordFiles.h"

#include <chrono>

#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/Amf3Writer.h"
#include "platform/storage/FileError.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/StorageRoots.h"
#include "src/appdata/DataError.h"

namespace appdata {

namespace {

platform::AtomicFile::Durability gDurability = platform::AtomicFile::Durability::Sync;

}  // namespace

namespace {

// Cleans one folder and, down to `depth` more levels, the folders in it.
int removeStaleTempsBelow(const std::string& folder, int depth) {
    platform::Result<int> removed = platform::AtomicFile::removeStaleTemps(folder);
    if (!removed) {
        if (removed.error().code != platform::FileError::NOT_FOUND) {
            platform::trace("error: record folder " + folder + ": " + removed.error().describe());
        }
        return 0;
    }
    int count = *removed;
    if (depth > 0) {
        for (const std::string& name : platform::FileSystem::list(folder).valueOr({})) {
            const std::string child = platform::Path::join(folder, name);
            if (!name.empty() && name.front() != '.' && platform::FileSystem::isDirectory(child)) {
                count += removeStaleTempsBelow(child, depth - 1);
            }
        }
    }
    return count;
}

}  // namespace

int RecordFiles::removeStaleTemps() {
    platform::Result<std::string> folder = resolve("u");
    if (!folder) {
        return 0;
    }
    // u, u/<id>, u/<id>/histoqcm.
    const int removed = removeStaleTempsBelow(*folder, 2);
    if (removed > 0) {
        platform::trace("records: " + std::to_string(removed) +
                        " temporary files of interrupted writes removed");
    }
    return removed;
}

platform::Result<std::string> RecordFiles::resolve(std::string_view relativePath) {
    std::string path = platform::storageRoots().applicationStorage();
    if (path.empty()) {
        return platform::Error{"no-storage", "the application-storage folder is not set"};
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relativePath.find('/', start);
        const std::string_view name = relativePath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (platform::Status checked = platform::Path::checkName(name); !checked) {
            return platform::Error{DataError::BAD_NAME, "record path \"" + std::string(relativePath) +
                                                            "\": " + checked.error().describe()};
        }
        path += '/';
        path += name;
        if (slash == std::string_view::npos) {
            return path;
        }
        start = slash + 1;
    }
}

bool RecordFiles::exists(std::string_view relativePath) {
    platform::Result<std::string> path = resolve(relativePath);
    return path && platform::FileSystem::exists(*path);
}

platform::Result<platform::Value> RecordFiles::read(std::string_view relativePath) {
    platform::Result<std::string> path = resolve(relativePath);
    if (!path) {
        return path.error();
    }
    if (platform::Result<std::uint64_t> size = platform::FileSystem::size(*path);
        size && *size > kMaxRecordBytes) {
        return platform::Error{DataError::CORRUPT,
                               *path + ": " + std::to_string(*size) + " bytes, more than a record holds"};
    }
    platform::Result<platform::Bytes> bytes = platform::FileSystem::readBytes(*path);
    if (!bytes) {
        return bytes.error();
    }
    platform::Result<platform::Value> value = platform::Amf3Reader::decode(*bytes);
    if (!value) {
        return platform::Error{DataError::CORRUPT, *path + ": " + value.error().describe()};
    }
    return value;
}

platform::Status RecordFiles::write(std::string_view relativePath, const platform::Value& value) {
    platform::Result<std::string> path = resolve(relativePath);
    if (!path) {
        return path.error();
    }
    platform::Result<std::vector<std::uint8_t>> bytes = platform::Amf3Writer::encode(value);
    if (!bytes) {
        return bytes.error();
    }
    return platform::AtomicFile::replace(*path, *bytes, gDurability);
}

platform::Result<std::string> RecordFiles::keepAside(std::string_view relativePath) {
    platform::Result<std::string> path = resolve(relativePath);
    if (!path) {
        return path.error();
    }
    const std::string stem = std::string(relativePath) + ".damaged-" + std::to_string(nowMs());
    std::string aside = stem;
    for (int n = 1; exists(aside); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    if (platform::Status moved = platform::FileSystem::move(*path, *resolve(aside), false); !moved) {
        return moved.error();
    }
    return aside;
}

void RecordFiles::setDurability(platform::AtomicFile::Durability durability) {
    gDurability = durability;
}

platform::AtomicFile::Durability RecordFiles::durability() {
    return gDurability;
}

std::int64_t RecordFiles::nowMs() {
    if (platform::hasMainLoop()) {
        return platform::mainLoop().clock().epochMs();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace appdata
