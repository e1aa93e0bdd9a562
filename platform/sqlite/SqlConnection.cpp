#include "platform/sqlite/SqlConnection.h"

#include <sqlite3.h>

#include <utility>

#include "platform/sqlite/SqlError.h"
#include "platform/sqlite/SqlGuard.h"

namespace platform {
namespace {

Status harden(sqlite3* db, const SqlLimits& limits) {
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (auto [option, value] : settings) {
        int applied = -1;
        int rc = sqlite3_db_config(db, option, value, &applied);
        if (rc != SQLITE_OK || applied != value) {
            return SqlError::from(db, rc == SQLITE_OK ? SQLITE_MISUSE : rc, "harden connection");
        }
    }
    // The application's own statements are short and flat; the schema a file brings is parsed
    // under the same bounds.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 200);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 200);
    sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 50);
    sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, 32);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 999);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    return Status::success();
}

}  // namespace

SqlConnection::~SqlConnection() {
    close();
}

SqlConnection::SqlConnection(sqlite3* db, const SqlLimits& limits)
    : _db(db), _guard(std::make_shared<SqlGuard>(limits)) {
    _guard->install(_db);
}

SqlConnection::SqlConnection(SqlConnection&& other) noexcept
    : _db(std::exchange(other._db, nullptr)), _guard(std::move(other._guard)) {}

SqlConnection& SqlConnection::operator=(SqlConnection&& other) noexcept {
    if (this != &other) {
        close();
        _db = std::exchange(other._db, nullptr);
        _guard = std::move(other._guard);
    }
    return *this;
}

Result<SqlConnection> SqlConnection::openReadOnly(const std::string& path, const SqlLimits& limits) {
    return open(path, SQLITE_OPEN_READONLY, limits);
}

Result<SqlConnection> SqlConnection::openReadWrite(const std::string& path, const SqlLimits& limits) {
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, limits);
}

Result<SqlConnection> SqlConnection::open(const std::string& path, int flags, const SqlLimits& limits) {
    // A name such as "file:x?vfs=..." would be read as a URI by an engine built to accept them
    // everywhere; a plain name is always taken literally.
    if (path.empty() || path.rfind("file:", 0) == 0 || path == ":memory:") {
        return Result<SqlConnection>::failure(SqlError::CANT_OPEN, "not a plain database file name: " + path);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Error error = SqlError::from(db, rc, "open " + path);
        sqlite3_close_v2(db);
        return error;
    }
    SqlConnection connection(db, limits);
    Status hardened = harden(db, limits);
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
        return Result<SqlStatement>::failure(SqlError::MISUSE, "the connection is closed");
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Preparing can read and parse the schema, under the same deadline as a step.
    _guard->arm();
    int rc = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return SqlStatement::failure(_db, *_guard, rc, "prepare");
    }
    if (!stmt) {
        return Result<SqlStatement>::failure(SqlError::SQL, "prepare: the statement is empty");
    }
    // One statement at a time: a second one hidden after the first is refused.
    std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(stmt);
        return Result<SqlStatement>::failure(SqlError::SQL, "prepare: more than one statement");
    }
    return SqlStatement(_db, stmt, _guard);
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
    if (_guard) {
        _guard->setCancelFlag(flag);
    }
}

void SqlConnection::close() {
    if (_db) {
        // A statement that outlives the connection keeps the guard, but the engine no longer
        // calls it.
        SqlGuard::uninstall(_db);
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    _guard.reset();
}

}  // namespace platform
