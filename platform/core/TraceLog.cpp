#include "platform/core/TraceLog.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    bool errorsOnly = false;
    int nextSink = 1;
    std::map<int, TraceLog::Sink> sinks;
};

bool isError(std::string_view line) {
    return line.starts_with("error");
}

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void TraceLog::write(std::string_view line) {
    auto& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo && (!s.errorsOnly || isError(line))) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) {
        sink(line);
    }
}

void TraceLog::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        s.file = std::fopen(path.c_str(), "a");
    }
}

void TraceLog::setEchoErrorsOnly(bool errorsOnly) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.errorsOnly = errorsOnly;
}

void TraceLog::setEchoToStderr(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

int TraceLog::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void TraceLog::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

}  // namespace platform
