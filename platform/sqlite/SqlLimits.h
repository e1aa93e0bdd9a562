#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// What one connection may cost. A database file can hold SQL of its own (views, generated
// columns, a damaged b-tree that makes a scan long): these bounds hold whatever the file holds.
struct SqlLimits {
    // The longest string or blob a statement may produce (the engine's length limit).
    int maxValueBytes = 64 * 1024 * 1024;
    // The bytes of every value one query returns together (SqlStatement::readAll).
    std::int64_t maxResultBytes = 256LL * 1024 * 1024;
    // How long one statement may run, counted from its preparation or its first step after a
    // reset; zero for no deadline. A statement past it stops with a "timeout" error.
    std::chrono::milliseconds statementTime{0};
};

}  // namespace platform
