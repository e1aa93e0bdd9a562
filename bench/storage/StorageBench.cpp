#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/core/EventLoop.h"
#include "platform/sqlite/AsyncSqlConnection.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"

namespace platform {
namespace {

std::string benchFolder() {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("roadcode-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("roadcode-bench-" + std::to_string(::getpid())),
                ec);
        });
        return path.string();
    }();
    return folder;
}

Bytes noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

void atomicReplace(benchmark::State& state, AtomicFile::Durability durability) {
    const Bytes record = noise(200 * 1024, 1);
    const std::string path = benchFolder() + "/u/1/stats";
    for (auto _ : state) {
        Status written = AtomicFile::replace(path, record, durability);
        if (!written) {
            state.SkipWithError(written.error().describe().c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * record.size()));
}

// A 200 KB record file, replaced atomically: without the disk flushes, then with them.
void BM_AtomicReplace200KB_NoFlush(benchmark::State& state) {
    atomicReplace(state, AtomicFile::Durability::NoSync);
}
void BM_AtomicReplace200KB_WithFlush(benchmark::State& state) {
    atomicReplace(state, AtomicFile::Durability::Sync);
}
BENCHMARK(BM_AtomicReplace200KB_NoFlush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicReplace200KB_WithFlush)->Unit(benchmark::kMillisecond);

// A pack of 40 questions, each with a question animation, an answer animation and a voice-over
// of about 1 MB together.
const std::string& benchPack() {
    static const std::string path = [] {
        std::string file = benchFolder() + "/s1.db";
        auto db = SqlConnection::openReadWrite(file);
        db->execute("CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)");
        db->execute("BEGIN");
        for (int q = 1; q <= 40; ++q) {
            std::string id = std::to_string(q);
            const std::pair<std::string, size_t> rows[] = {{"q" + id + ".swf", 420 * 1024},
                                                           {"q" + id + "_ar.swf", 380 * 1024},
                                                           {"q" + id + ".mp3", 224 * 1024}};
            for (const auto& [name, size] : rows) {
                db->execute("INSERT INTO serie VALUES (?, ?, ?, ?)",
                            {name, name.substr(name.size() - 3), static_cast<int64_t>(size), noise(size, q)});
            }
        }
        db->execute("COMMIT");
        return file;
    }();
    return path;
}

const char* kQuestionRows =
    "SELECT filename, filetype, filelength, filedata FROM serie WHERE filename = ? OR filename = ? OR "
    "filename = ?";

// Reading one question's three rows through the asynchronous connection, from the query to its
// completion on the loop; the pack is open already, as it is once the loader has opened it.
void BM_AsyncQuestionRows(benchmark::State& state) {
    EventLoop loop(std::make_unique<RealClock>());
    AsyncSqlConnection db(loop);
    bool opened = false;
    db.openReadOnly(benchPack(), [&](Status s) { opened = s.ok(); });
    while (!loop.waitForPosted(1000)) {
    }
    if (!opened) {
        state.SkipWithError("the pack did not open");
        return;
    }
    int q = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string id = std::to_string(q++ % 40 + 1);
        bool done = false;
        db.query(kQuestionRows, {"q" + id + ".swf", "q" + id + "_ar.swf", "q" + id + ".mp3"},
                 [&](Result<SqlRows> rows) {
                     done = true;
                     for (const auto& row : rows->rows) {
                         bytes += row[3].view().size();
                     }
                 });
        while (!done) {
            loop.waitForPosted(1000);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_AsyncQuestionRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, with the open of a new connection for every question, as the media loader does.
void BM_AsyncOpenAndQuestionRows(benchmark::State& state) {
    EventLoop loop(std::make_unique<RealClock>());
    benchPack();
    int q = 0;
    for (auto _ : state) {
        AsyncSqlConnection db(loop);
        std::string id = std::to_string(q++ % 40 + 1);
        bool done = false;
        db.openReadOnly(benchPack(), [](Status) {});
        db.query(kQuestionRows, {"q" + id + ".swf", "q" + id + "_ar.swf", "q" + id + ".mp3"},
                 [&](Result<SqlRows>) { done = true; });
        while (!done) {
            loop.waitForPosted(1000);
        }
        db.close();
    }
}
BENCHMARK(BM_AsyncOpenAndQuestionRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace platform
