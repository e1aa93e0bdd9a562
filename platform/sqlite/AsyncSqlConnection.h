#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/WorkQueue.h"

namespace platform {

// A read-only SQLite connection whose open and queries run in order on a worker thread; each
// completion runs on the loop. close() cancels: queued work is skipped, a running query is
// interrupted, and no completion of the closed connection runs afterwards, even one already
// posted, so rows of an old request can never be taken for those of a newer one.
class AsyncSqlConnection {
  public:
    using OpenHandler = std::function<void(Status)>;
    using QueryHandler = std::function<void(Result<SqlRows>)>;

    explicit AsyncSqlConnection(EventLoop& loop = mainLoop());
    ~AsyncSqlConnection();
    AsyncSqlConnection(const AsyncSqlConnection&) = delete;
    AsyncSqlConnection& operator=(const AsyncSqlConnection&) = delete;

    // Runs on the worker right after the open, on the opened database; its failure fails the open.
    using OpenCheck = std::function<Status(SqlConnection&)>;

    // Opens the database read-only (as SqlConnection::openReadOnly), under the given limits,
    // then runs the check when one is given. An open connection is closed first.
    void openReadOnly(const std::string& path, OpenHandler done, const SqlLimits& limits = {},
                      OpenCheck check = {});
    // Runs one statement with its parameters bound in order. A query on a connection that
    // failed to open completes with that error.
    void query(std::string sql, std::vector<SqlValue> params, QueryHandler done);
    // Cancels everything pending and closes the database on the worker; returns at once.
    void close();

    bool isOpen() const { return _session != nullptr; }

  private:
    // The state of one open: the worker owns the connection, close() may interrupt it.
    struct Session {
        std::mutex mutex;
        SqlConnection db;
        Error openError;
        bool opened = false;
        std::atomic<bool> cancelled{false};
    };

    EventLoop& _loop;
    std::unique_ptr<WorkQueue> _worker = std::make_unique<WorkQueue>("sqlite");
    std::shared_ptr<Session> _session;
    std::shared_ptr<char> _token;
    // Expires with the object, for completions that belong to no open.
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};

}  // namespace platform
