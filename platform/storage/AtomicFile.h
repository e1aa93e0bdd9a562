#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

// Replaces a record file so that a crash or a failed write never leaves it half written: the
// new content goes to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file, and the folder itself is flushed so the rename survives a power
// cut. Until the rename the old file is untouched; after it the file holds the new content.
class AtomicFile {
  public:
    enum class Step { CreateTemp, Write, SyncFile, CloseTemp, Rename, SyncFolder };
    enum class Durability { Sync, NoSync };

    // Missing folders of the path are created first. On failure the temporary file is removed.
    static Status replace(const std::string& path, std::span<const uint8_t> data,
                          Durability durability = Durability::Sync);
    static Status replaceText(const std::string& path, std::string_view text,
                              Durability durability = Durability::Sync);

    // Whether a folder entry is one of the temporary files replace() makes (".<name>.tmp-<pid>-<n>").
    static bool isTempName(std::string_view name);
    // Removes the temporary files an interrupted replace() left in a folder (not below it):
    // only names of the form above, and none of this process's own, which may be in use.
    // Returns how many were removed. Errors: the listing's.
    static Result<int> removeStaleTemps(const std::string& folder);

    // For fault-injection tests: called before each step; a non-zero errno value makes that
    // step fail with it. An empty function (the default) injects nothing.
    using FaultHook = std::function<int(Step)>;
    static void setFaultHook(FaultHook hook);
};

}  // namespace platform
