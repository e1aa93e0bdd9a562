#pragma once

#include <cstdint>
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
// as text spliced into the SQL. Columns are read in the engine's own storage class; text and
// blobs come back as raw bytes.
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

    // Steps to the end and keeps every row.
    Result<SqlRows> readAll();

    bool valid() const { return _stmt != nullptr; }

  private:
    friend class SqlConnection;
    SqlStatement(sqlite3* db, sqlite3_stmt* stmt) : _db(db), _stmt(stmt) {}
    Status check(int rc, std::string_view context) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace platform
