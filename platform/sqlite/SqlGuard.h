#pragma once

#include <atomic>
#include <chrono>

#include "platform/sqlite/SqlLimits.h"

struct sqlite3;

namespace platform {

// The watch a connection keeps over its statements: the engine's progress handler asks it every
// thousand virtual-machine steps whether to stop, which it answers from the cancel flag and
// the statement deadline. It is shared by the connection and its statements, so that its
// address stays fixed when either is moved; the connection installs it as the handler and
// removes it before it closes.
class SqlGuard {
  public:
    explicit SqlGuard(const SqlLimits& limits) : _limits(limits) {}
    SqlGuard(const SqlGuard&) = delete;
    SqlGuard& operator=(const SqlGuard&) = delete;

    const SqlLimits& limits() const { return _limits; }
    void setCancelFlag(const std::atomic<bool>* flag) { _cancel.store(flag); }

    // A statement starts: its deadline counts from now.
    void arm();
    // Makes this guard the engine's progress handler of a connection, or removes it.
    void install(sqlite3* db);
    static void uninstall(sqlite3* db);
    // Whether the last stop was the deadline's doing (rather than a cancel or an interrupt).
    bool timedOut() const { return _timedOut; }

  private:
    static int onProgress(void* guard);

    SqlLimits _limits;
    std::atomic<const std::atomic<bool>*> _cancel{nullptr};
    std::chrono::steady_clock::time_point _deadline = std::chrono::steady_clock::time_point::max();
    bool _timedOut = false;
};

}  // namespace platform
