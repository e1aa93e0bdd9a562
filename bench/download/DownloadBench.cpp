#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/input/MouseEvent.h"
#include "platform/net/HttpStream.h"
#include "platform/runtime/Platform.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/AppData.h"
#include "src/appdata/DownloadBytes.h"
#include "src/appdata/PopLoad.h"
#include "tools/contentserver/ContentServer.h"
#include "tools/contentserver/NginxServer.h"

extern char** environ;

namespace appdata {
namespace {

using Clock = std::chrono::steady_clock;
using platform::FileSystem;
constexpr uint64_t kPackBytes = 100 * 1024 * 1024;
constexpr size_t kRowBytes = 10 * 1024 * 1024;

std::string packName(const std::string& id) {
    return PopLoad::obRefDb().at(id) + ".db";
}

// A real pack of about 100 MB: the xml row and ten 10 MB rows.
bool makeBigPack(const std::string& path) {
    auto db = platform::SqlConnection::openReadWrite(path);
    if (!db ||
        !db->execute(
            "CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)") ||
        !db->execute("INSERT INTO serie VALUES ('serie', 'xml', 4, x'060B5365726965')")) {
        return false;
    }
    platform::Bytes row(kRowBytes);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    for (int i = 0; i < 10; ++i) {
        row[0] = static_cast<uint8_t>(i);
        if (!db->execute("INSERT INTO serie VALUES (?, 'mp4', ?, ?)",
                         {"v" + std::to_string(i) + ".mp4", static_cast<int64_t>(row.size()),
                          platform::SqlValue(row)})) {
            return false;
        }
    }
    return true;
}

// Started on first use with the pack at its two server paths; stopped when the program exits.
tools::ContentServer& server() {
    static auto instance = [] {
        platform::TraceLog::setEchoToStderr(false);
        auto s = std::make_unique<tools::ContentServer>();
        if (s->start().ok()) {
            const std::string primary = s->root() + PopLoad::kPrimaryPath;
            const std::string fallback = s->root() + PopLoad::kFallbackPath;
            FileSystem::createDirectories(primary);
            FileSystem::createDirectories(fallback);
            makeBigPack(primary + packName("12"));
            std::filesystem::copy_file(primary + packName("12"), fallback + packName("12"));
        }
        platform::HttpStream::setExtraCaFile(s->caFile());
        PopLoad::contentHost = "127.0.0.1:" + std::to_string(s->port());
        PopLoad::contentFallbackHost = PopLoad::contentHost;
        return s;
    }();
    return *instance;
}

// nginx serving the same folder as the content server, started on first use.
tools::NginxServer& nginx() {
    static auto instance = [] {
        auto n = std::make_unique<tools::NginxServer>();
        if (tools::NginxServer::available()) {
            n->start(server().root());
        }
        return n;
    }();
    return *instance;
}

uint64_t packSize() {
    return FileSystem::size(server().root() + PopLoad::kPrimaryPath + packName("12")).valueOr(0);
}

// The curl command line fetching the pack to a file with "-o": its body goes through stdio's
// buffered writes into the file, which is never flushed to the disk (no fsync), like ours.
double curlSeconds(const std::string& url, const std::string& caFile, const std::string& out) {
    FileSystem::removeFile(out);
    std::vector<std::string> argv = {"/usr/bin/curl", "-s", "-f", "--http1.1", "--cacert",
                                     caFile,          "-o", out,  url};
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct PopupRun {
    double downloadSeconds = -1;
    double probeSeconds = 0;
    double longestIterationMs = 0;
    int64_t iterations = 0;
};

// The learner's path on the real clock: the popup loads pack 12 with its progress shown, and
// every turn of the loop is timed, from the press to the pack at its destination; the turn that
// probes the finished pack is timed apart.
PopupRun popupSeconds(const std::string& packFolder) {
    PopupRun result;
    platform::PlatformOptions options;
    options.virtualClock = false;
    options.stageWidth = 640;
    options.stageHeight = 960;
    platform::Platform platform(options);
    platform::EventLoop& loop = platform.loop();
    AppData::reset();
    AppData::appW = 640;
    AppData::appH = 960;
    AppData::ratio = 2;
    AppData::fileDirectory = packFolder;
    FileSystem::removeFile(packFolder + "/s12.db");
    FileSystem::removeFile(packFolder + "/s12.tmp");

    platform::Library library;
    auto document = FileSystem::readBytes(std::string(ROADCODE_ASSETS) + "/handset/spPopLoad.svg");
    if (!document || !library.addDocumentBytes(*document)) {
        return result;
    }
    auto popup = PopLoad::create(library);
    if (!popup) {
        return result;
    }
    bool downloaded = false;
    bool ended = false;
    bool failed = false;
    Clock::time_point downloadedAt;
    (*popup)->addEventListener(PopLoad::ON_SHOW_RQT,
                               [&](platform::Event&) { platform.stage().addChild(*popup); });
    (*popup)->addEventListener(PopLoad::ON_COMPLETE, [&](platform::Event&) { ended = true; });
    (*popup)->addEventListener(PopLoad::ON_ERROR, [&](platform::Event&) { ended = failed = true; });
    (*popup)->show("12");

    std::mutex mutex;
    std::condition_variable woken;
    bool posted = false;
    loop.setWakeHook([&] {
        std::lock_guard lock(mutex);
        posted = true;
        woken.notify_one();
    });
    auto start = Clock::now();
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    (*popup)
        ->child<platform::DisplayObjectContainer>("ct")
        ->getChildByName(PopLoad::kLoadThisButton)
        ->dispatchEvent(click);
    if (auto download = (*popup)->currentDownload()) {
        // Ahead of the popup's own listener, which probes the pack.
        platform::ListenerOptions first;
        first.priority = 1;
        download->addEventListener(
            DownloadBytes::ON_COMPLETE,
            [&](platform::Event&) {
                downloaded = true;
                downloadedAt = Clock::now();
            },
            first);
    }
    while (!ended) {
        {
            std::unique_lock lock(mutex);
            int64_t next = loop.microsUntilNext();
            woken.wait_for(lock, std::chrono::microseconds(next < 0 ? 10000 : std::min<int64_t>(next, 10000)),
                           [&] { return posted; });
            posted = false;
        }
        auto before = Clock::now();
        loop.runDue();
        auto after = Clock::now();
        if (downloaded) {
            result.probeSeconds = std::chrono::duration<double>(after - downloadedAt).count();
        } else {
            result.longestIterationMs = std::max(
                result.longestIterationMs, std::chrono::duration<double, std::milli>(after - before).count());
            ++result.iterations;
        }
    }
    loop.setWakeHook(nullptr);
    if (!failed && downloaded) {
        result.downloadSeconds = std::chrono::duration<double>(downloadedAt - start).count();
    }
    AppData::reset();
    return result;
}

// The pack through the popup versus the curl command line, side by side in the same run (they
// alternate which goes first; the figures are medians). The time is ours to the pack at its
// destination; the counters give both throughputs, their ratio, the longest turn of the loop
// while the pack was loading, and the probe of the finished pack. Both write their body to a file
// in the same folder without flushing it to the disk.
void BM_PopupDownload100MB_VersusCurl(benchmark::State& state) {
    if (server().port() == 0 || packSize() < kPackBytes) {
        state.SkipWithError("the content server or its pack is missing");
        return;
    }
    const std::string folder = server().folder() + "/packs";
    FileSystem::createDirectories(folder);
    const std::string url = server().url(std::string(PopLoad::kPrimaryPath) + packName("12"));
    std::vector<double> curl;
    std::vector<double> popup;
    double longest = 0;
    double probe = 0;
    for (auto _ : state) {
        const bool curlFirst = curl.size() % 2 == 0;
        double reference = curlFirst ? curlSeconds(url, server().caFile(), folder + "/curl.out") : 0;
        PopupRun ours = popupSeconds(folder);
        if (!curlFirst) {
            reference = curlSeconds(url, server().caFile(), folder + "/curl.out");
        }
        if (reference <= 0 || ours.downloadSeconds <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        curl.push_back(reference);
        popup.push_back(ours.downloadSeconds);
        longest = std::max(longest, ours.longestIterationMs);
        probe = std::max(probe, ours.probeSeconds);
        state.SetIterationTime(ours.downloadSeconds);
    }
    const double mb = static_cast<double>(packSize()) / (1024 * 1024);
    state.counters["curl_MBps"] = mb / median(curl);
    state.counters["ours_MBps"] = mb / median(popup);
    state.counters["ours_vs_curl"] = median(curl) / median(popup);
    state.counters["longest_turn_ms"] = longest;
    state.counters["probe_ms"] = probe * 1000;
}
BENCHMARK(BM_PopupDownload100MB_VersusCurl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The download on its own, on a loop on the real clock: from ini() to ON_COMPLETE, the pack
// moved onto its destination. The body goes from the stream to the file stream's appending
// writes in the same folder as curl's file, never flushed to the disk (no fsync).
double downloadSeconds(const std::string& url, const std::string& caFile, const std::string& folder,
                       int& retries) {
    FileSystem::removeFile(folder + "/s12.tmp");
    FileSystem::removeFile(folder + "/s12.db");
    platform::HttpStream::setExtraCaFile(caFile);
    platform::EventLoop loop(std::make_unique<platform::RealClock>());
    auto download = std::make_shared<DownloadBytes>(loop);
    bool complete = false;
    download->addEventListener(DownloadBytes::ON_COMPLETE, [&](platform::Event&) {
        complete = true;
        loop.quit();
    });
    download->addEventListener(DownloadBytes::ON_ERROR, [&](platform::Event&) { loop.quit(); });
    auto start = Clock::now();
    download->ini(url, folder + "/s12.tmp", folder + "/s12.db", {}, "GET", "");
    loop.run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    retries += download->retryCount();
    download->close();
    return complete ? seconds : -1;
}

// The download against the curl command line on the same 100 MB pack from the same server,
// side by side in one run: the two alternate, each starting first in every other iteration, and
// the figures are the medians. Argument 0: our content server; 1: nginx serving the same folder.
// Both verify the server's certificate, speak HTTP/1.1 and write their body to a file in the
// same folder without flushing it to the disk.
void BM_DownloadVersusCurl(benchmark::State& state) {
    const bool onNginx = state.range(0) == 1;
    if (server().port() == 0 || packSize() < kPackBytes) {
        state.SkipWithError("the content server or its pack is missing");
        return;
    }
    if (onNginx && nginx().port() == 0) {
        state.SkipWithError("nginx is not installed or did not start");
        return;
    }
    const std::string path = std::string(PopLoad::kPrimaryPath) + packName("12");
    const std::string url = onNginx ? nginx().url(path) : server().url(path);
    const std::string caFile = onNginx ? nginx().caFile() : server().caFile();
    const std::string folder = server().folder() + "/side-by-side";
    FileSystem::createDirectories(folder);
    std::vector<double> curl;
    std::vector<double> ours;
    int retries = 0;
    for (auto _ : state) {
        const bool curlFirst = curl.size() % 2 == 0;
        double reference = curlFirst ? curlSeconds(url, caFile, folder + "/curl.out") : 0;
        double mine = downloadSeconds(url, caFile, folder, retries);
        if (!curlFirst) {
            reference = curlSeconds(url, caFile, folder + "/curl.out");
        }
        if (reference <= 0 || mine <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        curl.push_back(reference);
        ours.push_back(mine);
        state.SetIterationTime(mine);
    }
    platform::HttpStream::setExtraCaFile(server().caFile());
    const double mb = static_cast<double>(packSize()) / (1024 * 1024);
    state.counters["curl_MBps"] = mb / median(curl);
    state.counters["ours_MBps"] = mb / median(ours);
    state.counters["ours_vs_curl"] = median(curl) / median(ours);
    // Stalls of our download that the retry timer had to end (none expected on loopback).
    state.counters["retries"] = retries;
}
BENCHMARK(BM_DownloadVersusCurl)
    ->ArgName("nginx")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A drop at half of the pack, then the resume: the bytes each request brought, counted from
// the download's own position, and the range the resume asked for. The retry timer runs on a
// virtual clock that moves only while nothing arrives.
void BM_ResumeAfterDropAtHalf(benchmark::State& state) {
    if (server().port() == 0 || packSize() < kPackBytes) {
        state.SkipWithError("the content server or its pack is missing");
        return;
    }
    const uint64_t size = packSize();
    const uint64_t half = size / 2;
    const std::string path = std::string(PopLoad::kPrimaryPath) + packName("12");
    const std::string folder = server().folder() + "/resume";
    FileSystem::createDirectories(folder);
    uint64_t firstBytes = 0;
    uint64_t secondBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FileSystem::removeFile(folder + "/s12.tmp");
        FileSystem::removeFile(folder + "/s12.db");
        server().setFaults(R"({")" + path + R"(": {"mode": "drop", "after": )" + std::to_string(half) +
                           R"(, "times": 1}})");
        state.ResumeTiming();
        platform::EventLoop loop(std::make_unique<platform::VirtualClock>());
        auto download = std::make_shared<DownloadBytes>(loop);
        bool ended = false;
        bool complete = false;
        int requestsSeen = 1;
        uint64_t resumedFrom = 0;
        download->addEventListener(DownloadBytes::ON_COMPLETE,
                                   [&](platform::Event&) { ended = complete = true; });
        download->addEventListener(DownloadBytes::ON_ERROR, [&](platform::Event&) { ended = true; });
        download->ini(server().url(path), folder + "/s12.tmp", folder + "/s12.db", {}, "GET", "");
        auto deadline = Clock::now() + std::chrono::seconds(120);
        while (!ended && Clock::now() < deadline) {
            if (!loop.waitForPosted(30)) {
                loop.advance(2000);
            }
            if (download->requestCount() != requestsSeen) {
                requestsSeen = download->requestCount();
                resumedFrom = download->currentBytePos();
            }
        }
        download->close();
        if (!complete || requestsSeen != 2) {
            state.SkipWithError("the resume did not complete in two requests");
            return;
        }
        firstBytes = resumedFrom;
        secondBytes = size - resumedFrom;
    }
    state.counters["pack_MB"] = static_cast<double>(size) / (1024 * 1024);
    state.counters["first_request_MB"] = static_cast<double>(firstBytes) / (1024 * 1024);
    state.counters["resume_request_MB"] = static_cast<double>(secondBytes) / (1024 * 1024);
    state.counters["resume_share"] = static_cast<double>(secondBytes) / static_cast<double>(size);
}
BENCHMARK(BM_ResumeAfterDropAtHalf)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace appdata
