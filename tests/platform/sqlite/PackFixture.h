#pragma once

#include <string>
#include <vector>

#include "platform/sqlite/SqlConnection.h"

namespace platform {

// One row of a test pack: the table layout every pack shares.
struct PackRow {
    std::string filename;
    std::string filetype;
    SqlValue filedata;
};

// Writes a small pack with the given rows; returns false (and fails the test) on any error.
inline ::testing::AssertionResult makePack(const std::string& path, const std::vector<PackRow>& rows,
                                           const char* schema =
                                               "CREATE TABLE serie (filename TEXT, filetype TEXT, "
                                               "filelength INTEGER, filedata BLOB)") {
    auto db = SqlConnection::openReadWrite(path);
    if (!db) {
        return ::testing::AssertionFailure() << db.error().describe();
    }
    Status made = db->execute(schema);
    if (!made) {
        return ::testing::AssertionFailure() << made.error().describe();
    }
    for (const auto& row : rows) {
        Status added = db->execute(
            "INSERT INTO serie (filename, filetype, filelength, filedata) VALUES (?, ?, ?, ?)",
            {row.filename, row.filetype, static_cast<int64_t>(row.filedata.view().size()), row.filedata});
        if (!added) {
            return ::testing::AssertionFailure() << added.error().describe();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace platform
