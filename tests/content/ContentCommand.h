#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace content {

// What a step of the content build said, and how it ended.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a shell command as the build runs the content build's steps, its standard output (and
// whatever the command sends there) collected; status -1 when it could not run or did not exit.
inline Outcome runCommand(const std::string& command) {
    Outcome outcome;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return outcome;
    }
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        outcome.output += buffer.data();
    }
    const int raw = ::pclose(pipe.release());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

}  // namespace content
