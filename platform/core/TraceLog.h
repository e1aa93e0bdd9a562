#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The one trace log: every line goes to standard error and, when a file is set, to that file.
// Tests capture lines through a sink.
class TraceLog {
  public:
    using Sink = std::function<void(std::string_view)>;

    static void write(std::string_view line);
    static void setFile(const std::string& path);
    static void setEchoToStderr(bool echo);
    // Only the lines that report an error (those starting with "error") reach standard error;
    // the rest go to the file alone (a desktop run, whose console is the user's).
    static void setEchoErrorsOnly(bool errorsOnly);
    // Adds a sink that receives every line; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Shorthand used throughout the code base.
inline void trace(std::string_view line) {
    TraceLog::write(line);
}

}  // namespace platform
