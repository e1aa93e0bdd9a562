#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>

#include "platform/core/EventLoop.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/FileStream.h"
#include "tools/contentserver/ContentServer.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kFileBytes = 100 * 1024 * 1024;

// Started on first use; stopped (and its folder removed) when the program exits.
tools::ContentServer& server() {
    static auto instance = [] {
        auto s = std::make_unique<tools::ContentServer>();
        if (s->start().ok()) {
            s->makeFile("big.db", kFileBytes);
        }
        HttpStream::setExtraCaFile(s->caFile());
        return s;
    }();
    return *instance;
}

// The curl command line fetching the same file to disk: the reference throughput.
double curlSeconds(const std::string& out) {
    std::vector<std::string> argv = {"/usr/bin/curl",   "-s", "-f", "--cacert",
                                     server().caFile(), "-o", out,  server().url("/big.db")};
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Our path: the HTTP stream into the asynchronous append stream, handing over the waiting
// bytes in chunks of more than 50 KB once the previous write has been reported, as the pack
// download does. The loop runs on the real clock.
double streamSeconds(const std::string& out) {
    EventLoop loop(std::make_unique<RealClock>());
    HttpStream stream(loop);
    FileStream file(loop);
    bool ready = true;
    bool ended = false;
    bool failed = false;
    auto write = [&](bool atEnd) {
        if (!ready) {
            return;
        }
        size_t waiting = stream.bytesAvailable();
        if (waiting > 51200 || (atEnd && waiting > 0)) {
            ready = false;
            file.writeBytes(stream.readBytes());
        } else if (atEnd && waiting == 0 && file.bytesPending() == 0) {
            loop.quit();
        }
    };
    stream.addEventListener(ProgressEvent::PROGRESS, [&](Event&) { write(false); });
    stream.addEventListener(Event::COMPLETE, [&](Event&) {
        ended = true;
        write(true);
    });
    stream.addEventListener(IoErrorEvent::IO_ERROR, [&](Event&) {
        failed = true;
        loop.quit();
    });
    file.addEventListener(OutputProgressEvent::OUTPUT_PROGRESS, [&](Event&) {
        ready = true;
        write(ended);
    });
    std::filesystem::remove(out);
    auto start = Clock::now();
    file.openAsync(out);
    HttpRequest request;
    request.url = server().url("/big.db");
    if (!stream.load(request).ok()) {
        return -1;
    }
    loop.run();
    file.close();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return failed || std::filesystem::file_size(out) != kFileBytes ? -1 : seconds;
}

// Downloads the 100 MB file once with curl and once through our streams per iteration; the
// time is ours, and the counters give both throughputs and their ratio.
void BM_Download100MB_VersusCurl(benchmark::State& state) {
    if (server().port() == 0) {
        state.SkipWithError("the content server did not start");
        return;
    }
    std::string out = server().folder() + "/download.out";
    double curlTotal = 0;
    double oursTotal = 0;
    for (auto _ : state) {
        double reference = curlSeconds(out);
        double ours = streamSeconds(out);
        if (reference <= 0 || ours <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        curlTotal += reference;
        oursTotal += ours;
        state.SetIterationTime(ours);
    }
    double mb = static_cast<double>(kFileBytes) / (1024 * 1024) * static_cast<double>(state.iterations());
    state.counters["curl_MBps"] = mb / curlTotal;
    state.counters["ours_MBps"] = mb / oursTotal;
    state.counters["ratio_vs_curl"] = curlTotal / oursTotal;
}
BENCHMARK(BM_Download100MB_VersusCurl)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform
