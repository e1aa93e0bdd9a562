#include "platform/sqlite/AsyncSqlConnection.h"

#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"
#include "platform/sqlite/SqlError.h"

namespace platform {

AsyncSqlConnection::AsyncSqlConnection(EventLoop& loop) : _loop(loop) {}

AsyncSqlConnection::~AsyncSqlConnection() {
    close();
    // Joins the worker after it has closed the database.
    _worker.reset();
}

void AsyncSqlConnection::openReadOnly(const std::string& path, OpenHandler done, const SqlLimits& limits,
                                      OpenCheck check) {
    close();
    _session = std::make_shared<Session>();
    _token = std::make_shared<char>(0);
    _worker->push([session = _session, path, limits, check = std::move(check), done = std::move(done),
                   loop = &_loop, token = std::weak_ptr<void>(_token),
                   ticket = PendingWork::begin("sqlite")]() mutable {
        Status status;
        {
            std::lock_guard lock(session->mutex);
            if (session->cancelled) {
                return;
            }
            auto db = SqlConnection::openReadOnly(path, limits);
            if (db && check) {
                if (Status checked = check(*db); !checked) {
                    db = checked.error();
                }
            }
            if (db) {
                session->db = std::move(*db);
                session->db.setCancelFlag(&session->cancelled);
                session->opened = true;
            } else {
                session->openError = db.error();
                status = db.error();
            }
        }
        if (!status) {
            trace("error db: " + status.error().describe());
        }
        loop->post([done = std::move(done), status, ticket = std::move(ticket)] { done(status); }, token);
    });
}

void AsyncSqlConnection::query(std::string sql, std::vector<SqlValue> params, QueryHandler done) {
    if (!_session) {
        // Not open: the failure still arrives as a completion, never synchronously.
        _loop.post(
            [done = std::move(done)] {
                done(Result<SqlRows>::failure(SqlError::MISUSE, "the connection is not open"));
            },
            _life);
        return;
    }
    _worker->push([session = _session, sql = std::move(sql), params = std::move(params),
                   done = std::move(done), loop = &_loop, token = std::weak_ptr<void>(_token),
                   ticket = PendingWork::begin("sqlite")]() mutable {
        Result<SqlRows> rows = Result<SqlRows>::failure(SqlError::CANCELLED);
        {
            std::unique_lock lock(session->mutex);
            if (session->cancelled) {
                return;
            }
            if (!session->opened) {
                rows = session->openError;
            } else {
                // The query runs without the lock, so that close() can interrupt it.
                lock.unlock();
                rows = session->db.query(sql, params);
            }
        }
        if (!rows) {
            trace("error db: " + rows.error().describe());
        }
        loop->post([done = std::move(done), rows = std::move(rows),
                    ticket = std::move(ticket)]() mutable { done(std::move(rows)); },
                   token);
    });
}

void AsyncSqlConnection::close() {
    if (!_session) {
        return;
    }
    // Completions already posted belong to this token and are dropped with it.
    _token.reset();
    {
        std::lock_guard lock(_session->mutex);
        _session->cancelled = true;
        if (_session->opened) {
            _session->db.interrupt();
        }
    }
    _worker->push([session = _session] {
        std::lock_guard lock(session->mutex);
        session->db.close();
        session->opened = false;
    });
    _session.reset();
}

}  // namespace platform
