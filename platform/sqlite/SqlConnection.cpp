#include "platform/sqlite/SqlConnection.h"

#include <sqlite3.h>

#include <utility>

#include "platform/sqlite/SqlError.h"

namespace platform {
namespace {

Status harden(sqlite3* db) {
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
    };
    for (auto [option, value] : settings) {
        int applied = -1;
        int rc = sqlite3_db_config(db, option, value, &applied);
        if (rc != SQLITE_OK || applied != value) {
            return SqlError::from(db, rc == SQLITE_OK ? SQLITE_MISUSE : rc, "harden connection");
        }
    }
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, SqlConnection::kMaxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 999);
    return Status::success();
}

}  // namespace

SqlConnection::~SqlConnection() {
    close();
}

SqlConnection::SqlConnection(SqlConnection&& other) noexcept : _db(std::exchange(other._db, nullptr)) {}

SqlConnection& SqlConnection::operator=(SqlConnection&& other) noexcept {
    if (this != &other) {
        close();
        _db = std::exchange(other._db, nullptr);
    }
    return *this;
}

Result<SqlConnection> SqlConnection::openReadOnly(const std::string& path) {
    return open(path, SQLITE_OPEN_READONLY);
}

Result<SqlConnection> SqlConnection::openReadWrite(const std::string& path) {
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Result<SqlConnection> SqlConnection::open(const std::string& path, int flags) {
    // A name such as "file:x?vfs=..." would be read as a URI by an engine built to accept them
    // everywhere; a plain name is always taken literally.
    if (path.empty() || path.rfind("file:", 0) == 0 || path == ":memory:") {
        return Result<SqlConnection>::failure("cant-open", "not a plain database file name: " + path);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Error error = SqlError::from(db, rc, "open " + path);
        sqlite3_close_v2(db);
        return error;
    }
    SqlConnection connection(db);
    Status hardened = harden(db);
    if (!hardened) {
        return hardened.error();
    }
    // The engine reads a file lazily: touch the header and the schema now, so that a file
    // that is not a database fails at its open.
    auto schema = connection.query("SELECT count(*) FROM sqlite_schema");
    if (!schema) {
        Error error = schema.error();
        error.message = "open " + path + ": " + error.message;
        return error;
    }
    return connection;
}

Result<SqlStatement> SqlConnection::prepare(std::string_view sql) {
    if (!_db) {
        return Result<SqlStatement>::failure("misuse", "the connection is closed");
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return SqlError::from(_db, rc, "prepare");
    }
    if (!stmt) {
        return Result<SqlStatement>::failure("sql", "prepare: the statement is empty");
    }
    // One statement at a time: a second one hidden after the first is refused.
    std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(stmt);
        return Result<SqlStatement>::failure("sql", "prepare: more than one statement");
    }
    return SqlStatement(_db, stmt);
}

Result<SqlRows> SqlConnection::query(std::string_view sql, const std::vector<SqlValue>& params) {
    auto stmt = prepare(sql);
    if (!stmt) {
        return stmt.error();
    }
    Status bound = stmt->bindAll(params);
    if (!bound) {
        return bound.error();
    }
    return stmt->readAll();
}

Status SqlConnection::execute(std::string_view sql, const std::vector<SqlValue>& params) {
    auto rows = query(sql, params);
    if (!rows) {
        return rows.error();
    }
    return Status::success();
}

Status SqlConnection::quickCheck() {
    auto rows = query("PRAGMA quick_check");
    if (!rows) {
        return rows.error();
    }
    if (rows->size() == 1 && rows->rows[0][0].text() == "ok") {
        return Status::success();
    }
    std::string problems;
    for (size_t i = 0; i < rows->size() && i < 10; ++i) {
        problems += (i ? "; " : "") + rows->rows[i][0].text();
    }
    return SqlError::from(SQLITE_CORRUPT, problems, "quick_check");
}

void SqlConnection::interrupt() {
    if (_db) {
        sqlite3_interrupt(_db);
    }
}

void SqlConnection::setCancelFlag(const std::atomic<bool>* flag) {
    if (!_db) {
        return;
    }
    // The engine calls the handler every few hundred virtual-machine steps; a non-zero answer
    // interrupts the statement.
    auto check = [](void* data) -> int {
        return static_cast<const std::atomic<bool>*>(data)->load() ? 1 : 0;
    };
    sqlite3_progress_handler(_db, flag ? 256 : 0, flag ? +check : nullptr,
                             const_cast<std::atomic<bool>*>(flag));
}

void SqlConnection::close() {
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

}  // namespace platform
