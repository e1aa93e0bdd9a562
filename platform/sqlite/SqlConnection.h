#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/sqlite/SqlLimits.h"
#include "platform/sqlite/SqlRows.h"
#include "platform/sqlite/SqlStatement.h"

struct sqlite3;

namespace platform {

// A synchronous SQLite connection. Every open is hardened against a hostile file: URI file
// names are refused, extensions cannot be loaded, the schema is not trusted (its functions,
// views and triggers run with no side effects), defensive mode is on (no writes to the schema
// or shadow tables), views and triggers do not run, and the SqlLimits hold: values and results
// are limited in length and a statement can be given a deadline. A read-only open never creates
// a file.
class SqlGuard;

class SqlConnection {
  public:
    // The longest string or blob a connection will produce.
    static constexpr int kMaxValueBytes = SqlLimits().maxValueBytes;

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(SqlConnection&& other) noexcept;
    SqlConnection& operator=(SqlConnection&& other) noexcept;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens an existing database for reading; its header and schema are read at once, so a
    // file that is not a database, or whose schema is damaged, fails here.
    static Result<SqlConnection> openReadOnly(const std::string& path, const SqlLimits& limits = {});
    // Opens a database for writing, creating the file when missing (for tools and tests).
    static Result<SqlConnection> openReadWrite(const std::string& path, const SqlLimits& limits = {});

    Result<SqlStatement> prepare(std::string_view sql);
    // Prepares, binds the values to parameters 1, 2, ... and returns every row.
    Result<SqlRows> query(std::string_view sql, const std::vector<SqlValue>& params = {});
    // As query, for statements that return nothing.
    Status execute(std::string_view sql, const std::vector<SqlValue>& params = {});
    // Runs "PRAGMA quick_check"; a database that fails it gives a "corrupt" error listing the
    // problems the engine found.
    Status quickCheck();

    // Makes a statement running on this connection (on another thread) stop with a
    // "cancelled" error. Safe to call from any thread while the connection is open.
    void interrupt();
    // While the flag is set, every statement stops with a "cancelled" error, including one
    // that had not started when the flag was raised. The flag must outlive the connection.
    void setCancelFlag(const std::atomic<bool>* flag);
    void close();
    bool isOpen() const { return _db != nullptr; }

  private:
    static Result<SqlConnection> open(const std::string& path, int flags, const SqlLimits& limits);
    SqlConnection(sqlite3* db, const SqlLimits& limits);

    sqlite3* _db = nullptr;
    std::shared_ptr<SqlGuard> _guard;
};

}  // namespace platform
