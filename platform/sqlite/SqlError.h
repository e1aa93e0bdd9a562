#pragma once

#include <string_view>

#include "platform/core/Result.h"

struct sqlite3;

namespace platform {

// Turns an SQLite result code into an Error. The code, one of the names below, tells the
// failures apart that callers act on; callers compare against the names, so a misspelt code
// does not compile. The message keeps the engine's own message and its numeric (extended)
// result code, as in "... (sqlite 26: file is not a database)".
class SqlError {
  public:
    static constexpr const char* NOT_A_DATABASE = "not-a-database";
    static constexpr const char* CORRUPT = "corrupt";
    static constexpr const char* NO_SUCH_TABLE = "no-such-table";
    static constexpr const char* NO_SUCH_COLUMN = "no-such-column";
    // Another connection holds a lock.
    static constexpr const char* BUSY = "busy";
    static constexpr const char* IO = "io";
    static constexpr const char* CANT_OPEN = "cant-open";
    static constexpr const char* READ_ONLY = "read-only";
    // A value or the rows of one query over the connection's limits.
    static constexpr const char* TOO_BIG = "too-big";
    // Interrupted, or cancelled before it ran.
    static constexpr const char* CANCELLED = "cancelled";
    // Stopped by the statement deadline (made by the guard, not by from()).
    static constexpr const char* TIMEOUT = "timeout";
    static constexpr const char* BAD_PARAMETER = "bad-parameter";
    // A call the object cannot take in its state (an empty statement, a closed connection).
    static constexpr const char* MISUSE = "misuse";
    // Another error in the statement.
    static constexpr const char* SQL = "sql";
    // Anything else.
    static constexpr const char* SQLITE = "sqlite";

    static Error from(sqlite3* db, int resultCode, std::string_view context);
    static Error from(int resultCode, std::string_view message, std::string_view context);
    // The engine's result code carried in an error made here, or -1.
    static int engineCode(const Error& error);
};

}  // namespace platform
