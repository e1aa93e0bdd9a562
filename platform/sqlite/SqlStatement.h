#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/sqlite/SqlRows.h"
#include "platform/sqlite/SqlValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A prepared statement. Values reach it only as bound parameters ("?", "?1" or ":name"), never
// as text spliced into the SQL. Its deadline (SqlLimits) counts from its first step after it
// was prepared or reset. Columns are read in the engine's own storage class; text and
// blobs come back as raw bytes.
class SqlGuard;

class SqlStatement {
  public:
    SqlStatement() = default;
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters count from 1.
    Status bind(int index, const SqlValue& value);
    Status bind(std::string_view name, const SqlValue& value);
    // Binds values to parameters 1, 2, ... in order.
    Status bindAll(const std::vector<SqlValue>& values);

    // True when a row is ready to be read, false when the statement has finished.
    Result<bool> step();
    // Ready to run again; the bindings stay.
    Status reset();

    int columnCount() const;
    std::string columnName(int index) const;
    SqlValue column(int index) const;
    int64_t columnInt(int index) const;
    std::string columnText(int index) const;
    Bytes columnBytes(int index) const;

    // Steps to the end and keeps every row. Errors: "too-big" when the values together exceed
    // the connection's result limit, or a step's error.
    Result<SqlRows> readAll();

    bool valid() const { return _stmt != nullptr; }

  private:
    friend class SqlConnection;
    SqlStatement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<SqlGuard> guard)
        : _db(db), _stmt(stmt), _guard(std::move(guard)) {}
    Status check(int rc, std::string_view context) const;
    // The error of a failed call; "timeout" when the guard's deadline stopped it.
    static Error failure(sqlite3* db, const SqlGuard& guard, int rc, std::string_view context);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
    std::shared_ptr<SqlGuard> _guard;
};

}  // namespace platform
