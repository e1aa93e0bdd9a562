#include "platform/sqlite/SqlGuard.h"

#include <sqlite3.h>

namespace platform {

namespace {

// Virtual-machine steps between two calls of the handler: a clock read every few microseconds.
constexpr int kProgressSteps = 1000;

}  // namespace

void SqlGuard::install(sqlite3* db) {
    sqlite3_progress_handler(db, kProgressSteps, &SqlGuard::onProgress, this);
}

void SqlGuard::uninstall(sqlite3* db) {
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

void SqlGuard::arm() {
    _timedOut = false;
    _deadline = _limits.statementTime.count() > 0 ? std::chrono::steady_clock::now() + _limits.statementTime
                                                  : std::chrono::steady_clock::time_point::max();
}

int SqlGuard::onProgress(void* data) {
    auto* guard = static_cast<SqlGuard*>(data);
    const std::atomic<bool>* cancel = guard->_cancel.load();
    if (cancel && cancel->load()) {
        return 1;
    }
    if (guard->_deadline != std::chrono::steady_clock::time_point::max() &&
        std::chrono::steady_clock::now() >= guard->_deadline) {
        guard->_timedOut = true;
        return 1;
    }
    return 0;
}

}  // namespace platform
