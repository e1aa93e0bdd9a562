#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/data/Value.h"
#include "platform/storage/AtomicFile.h"

namespace appdata {

// The record files of the profiles: each holds exactly one AMF3 value and nothing else, at a
// path relative to the application-storage folder with "/" as separator.
//
// Relative paths are made only of plain names: an empty, ".", ".." or otherwise unsafe
// component is refused ("bad-name"), so a name that comes from a stored record can never reach
// outside the storage folder. Writes replace a file atomically: a crash or a full disk leaves
// the previous content whole.
class RecordFiles {
  public:
    // Records larger than this are not read.
    static constexpr std::uint64_t kMaxRecordBytes = std::uint64_t{64} << 20;

    static platform::Result<std::string> resolve(std::string_view relativePath);
    static bool exists(std::string_view relativePath);

    // The value of the file. Errors: the storage error (platform::FileError: "not-found",
    // "permission", "io", ...), DataError::BAD_NAME, or DataError::CORRUPT when the bytes are not
    // one AMF3 value (empty, truncated, damaged or too large).
    static platform::Result<platform::Value> read(std::string_view relativePath);
    static platform::Status write(std::string_view relativePath, const platform::Value& value);

    // Moves a file that could not be read out of the way, under the same name followed by
    // ".damaged-" and the time in milliseconds, so that nothing reads or replaces it again.
    // Returns the relative path it was kept under.
    static platform::Result<std::string> keepAside(std::string_view relativePath);

    // Removes what interrupted writes left in the record folders ("u", each profile's folder and
    // its "histoqcm"): only the atomic writer's temporary files, never a record. Run at
    // start-up, before the first record is read. Returns how many were removed.
    static int removeStaleTemps();

    // Writes are flushed to disk by default; benchmarks measure them without the flush.
    static void setDurability(platform::AtomicFile::Durability durability);
    static platform::AtomicFile::Durability durability();

    // Milliseconds since the Unix epoch, from the main loop's clock when there is one.
    static std::int64_t nowMs();
};

}  // namespace appdata
