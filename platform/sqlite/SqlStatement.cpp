#include "platform/sqlite/SqlStatement.h"

#include <sqlite3.h>

#include <utility>

#include "platform/sqlite/SqlError.h"
#include "platform/sqlite/SqlGuard.h"

namespace platform {

SqlStatement::~SqlStatement() {
    sqlite3_finalize(_stmt);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : _db(std::exchange(other._db, nullptr)),
      _stmt(std::exchange(other._stmt, nullptr)),
      _guard(std::move(other._guard)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(_stmt);
        _db = std::exchange(other._db, nullptr);
        _stmt = std::exchange(other._stmt, nullptr);
        _guard = std::move(other._guard);
    }
    return *this;
}

Error SqlStatement::failure(sqlite3* db, const SqlGuard& guard, int rc, std::string_view context) {
    if ((rc & 0xFF) == SQLITE_INTERRUPT && guard.timedOut()) {
        return Error{SqlError::TIMEOUT, std::string(context) + ": the statement ran past its deadline of " +
                                            std::to_string(guard.limits().statementTime.count()) + " ms"};
    }
    return SqlError::from(db, rc, context);
}

Status SqlStatement::check(int rc, std::string_view context) const {
    if (rc == SQLITE_OK) {
        return Status::success();
    }
    return SqlError::from(_db, rc, context);
}

Status SqlStatement::bind(int index, const SqlValue& value) {
    if (!_stmt) {
        return Status::failure(SqlError::MISUSE, "bind on an empty statement");
    }
    int rc = SQLITE_OK;
    std::string_view bytes = value.view();
    switch (value.type()) {
        case SqlValue::Type::Null:
            rc = sqlite3_bind_null(_stmt, index);
            break;
        case SqlValue::Type::Integer:
            rc = sqlite3_bind_int64(_stmt, index, value.toInt());
            break;
        case SqlValue::Type::Real:
            rc = sqlite3_bind_double(_stmt, index, value.toDouble());
            break;
        case SqlValue::Type::Text:
            rc = sqlite3_bind_text64(_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case SqlValue::Type::Blob:
            rc = sqlite3_bind_blob64(_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            break;
    }
    return check(rc, "bind parameter " + std::to_string(index));
}

Status SqlStatement::bind(std::string_view name, const SqlValue& value) {
    if (!_stmt) {
        return Status::failure(SqlError::MISUSE, "bind on an empty statement");
    }
    int index = sqlite3_bind_parameter_index(_stmt, std::string(name).c_str());
    if (index == 0) {
        return Status::failure(SqlError::BAD_PARAMETER, "no parameter named " + std::string(name));
    }
    return bind(index, value);
}

Status SqlStatement::bindAll(const std::vector<SqlValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        Status bound = bind(static_cast<int>(i + 1), values[i]);
        if (!bound) {
            return bound;
        }
    }
    return Status::success();
}

Result<bool> SqlStatement::step() {
    if (!_stmt) {
        return Result<bool>::failure(SqlError::MISUSE, "step on an empty statement");
    }
    if (_guard && !sqlite3_stmt_busy(_stmt)) {
        _guard->arm();
    }
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    return _guard ? failure(_db, *_guard, rc, "step") : SqlError::from(_db, rc, "step");
}

Status SqlStatement::reset() {
    if (!_stmt) {
        return Status::success();
    }
    return check(sqlite3_reset(_stmt), "reset");
}

int SqlStatement::columnCount() const {
    return _stmt ? sqlite3_column_count(_stmt) : 0;
}

std::string SqlStatement::columnName(int index) const {
    const char* name = _stmt ? sqlite3_column_name(_stmt, index) : nullptr;
    return name ? name : "";
}

SqlValue SqlStatement::column(int index) const {
    switch (sqlite3_column_type(_stmt, index)) {
        case SQLITE_INTEGER:
            return SqlValue(static_cast<int64_t>(sqlite3_column_int64(_stmt, index)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_column_double(_stmt, index));
        case SQLITE_TEXT:
            return SqlValue(columnText(index));
        case SQLITE_BLOB:
            return SqlValue(columnBytes(index));
        default:
            return SqlValue();
    }
}

int64_t SqlStatement::columnInt(int index) const {
    return sqlite3_column_int64(_stmt, index);
}

std::string SqlStatement::columnText(int index) const {
    // Text columns are read through the blob accessor so that their bytes come out unchanged.
    const void* data = sqlite3_column_blob(_stmt, index);
    int size = sqlite3_column_bytes(_stmt, index);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

Bytes SqlStatement::columnBytes(int index) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(_stmt, index));
    int size = sqlite3_column_bytes(_stmt, index);
    return data ? Bytes(data, data + size) : Bytes();
}

Result<SqlRows> SqlStatement::readAll() {
    SqlRows out;
    for (int i = 0; i < columnCount(); ++i) {
        out.columns.push_back(columnName(i));
    }
    const int64_t maxBytes = _guard ? _guard->limits().maxResultBytes : SqlLimits().maxResultBytes;
    int64_t bytes = 0;
    for (;;) {
        auto row = step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            return out;
        }
        std::vector<SqlValue> values;
        values.reserve(out.columns.size());
        for (int i = 0; i < columnCount(); ++i) {
            // One value is bounded by the engine's length limit; the sum is bounded here.
            values.push_back(column(i));
            bytes += static_cast<int64_t>(values.back().view().size());
            if (bytes > maxBytes) {
                return Result<SqlRows>::failure(
                    SqlError::TOO_BIG, "the rows of one query exceed " + std::to_string(maxBytes) + " bytes");
            }
        }
        out.rows.push_back(std::move(values));
    }
}

}  // namespace platform
