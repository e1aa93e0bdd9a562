#include "platform/sqlite/SqlError.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string codeFor(int resultCode, std::string_view message) {
    switch (resultCode & 0xFF) {
        case SQLITE_NOTADB:
            return SqlError::NOT_A_DATABASE;
        case SQLITE_CORRUPT:
            return SqlError::CORRUPT;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SqlError::BUSY;
        case SQLITE_IOERR:
            return SqlError::IO;
        case SQLITE_CANTOPEN:
            return SqlError::CANT_OPEN;
        case SQLITE_READONLY:
            return SqlError::READ_ONLY;
        case SQLITE_TOOBIG:
            return SqlError::TOO_BIG;
        case SQLITE_INTERRUPT:
            return SqlError::CANCELLED;
        case SQLITE_RANGE:
            return SqlError::BAD_PARAMETER;
        case SQLITE_ERROR:
            if (startsWith(message, "no such table")) {
                return SqlError::NO_SUCH_TABLE;
            }
            if (startsWith(message, "no such column")) {
                return SqlError::NO_SUCH_COLUMN;
            }
            return SqlError::SQL;
        default:
            return SqlError::SQLITE;
    }
}

}  // namespace

Error SqlError::from(sqlite3* db, int resultCode, std::string_view context) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    int extended = db ? sqlite3_extended_errcode(db) : resultCode;
    if ((extended & 0xFF) != (resultCode & 0xFF)) {
        extended = resultCode;
    }
    return from(extended, message ? message : "", context);
}

Error SqlError::from(int resultCode, std::string_view message, std::string_view context) {
    std::string text(context);
    text += ": ";
    text += message;
    text += " (sqlite " + std::to_string(resultCode) + ": " + sqlite3_errstr(resultCode) + ")";
    return Error{codeFor(resultCode, message), text};
}

int SqlError::engineCode(const Error& error) {
    size_t at = error.message.rfind("(sqlite ");
    if (at == std::string::npos) {
        return -1;
    }
    return std::atoi(error.message.c_str() + at + 8);
}

}  // namespace platform
