#pragma once

#include <string_view>

#include "platform/core/Result.h"

struct sqlite3;

namespace platform {

// Turns an SQLite result code into an Error. The code tells the failures apart that callers
// act on: "not-a-database", "corrupt", "no-such-table", "no-such-column", "busy", "io",
// "cant-open", "read-only", "too-big", "cancelled", "timeout" (made by the
// statement deadline, not here), "bad-parameter", "sql" (another error in
// the statement) and "sqlite" (anything else). The message keeps the engine's own message and
// its numeric (extended) result code, as in "... (sqlite 26: file is not a database)".
class SqlError {
  public:
    static Error from(sqlite3* db, int resultCode, std::string_view context);
    static Error from(int resultCode, std::string_view message, std::string_view context);
    // The engine's result code carried in an error made here, or -1.
    static int engineCode(const Error& error);
};

}  // namespace platform
