#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

using Bytes = std::vector<uint8_t>;

// Synchronous file and folder operations. Failures come back as errors whose code says what
// kind of failure it was (FileError: "not-found", "permission", "exists", "not-directory",
// "is-directory", "no-space", "io") and whose message names the operation, the path and the
// operating system's own words for the cause.
class FileSystem {
  public:
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    static Result<uint64_t> size(const std::string& path);
    // Last modification, in milliseconds since 1970-01-01 UTC.
    static Result<int64_t> modificationTimeMs(const std::string& path);

    // Creates the folder and every missing folder above it; an existing folder is no error.
    static Status createDirectories(const std::string& path);
    // The names in a folder (no "." or ".."), sorted so that listings are deterministic.
    static Result<std::vector<std::string>> list(const std::string& path);
    // Deletes one file (or an empty folder).
    static Status removeFile(const std::string& path);
    // Deletes a folder with everything in it; symbolic links are removed, never followed.
    static Status removeTree(const std::string& path);
    // Moves a file or folder. With overwrite, an existing file at the destination is replaced;
    // without it, an existing destination is an "exists" error.
    static Status move(const std::string& from, const std::string& to, bool overwrite = true);

    static Result<Bytes> readBytes(const std::string& path);
    static Result<std::string> readText(const std::string& path);
    // Writes the whole file, replacing what it held; missing folders of the path are created.
    static Status writeBytes(const std::string& path, std::span<const uint8_t> data);
    static Status writeText(const std::string& path, std::string_view text);

    // The error for a failed system call, from its errno value.
    static Error osError(std::string_view operation, const std::string& path, int err);
};

}  // namespace platform
