#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/TempFolder.h"

// A loopback port that refuses every connection: bound, never listening, held for the test.
class ClosedPort {
  public:
    ClosedPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            _port = ntohs(address.sin_port);
        }
    }
    ~ClosedPort() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return _port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(_port); }
    std::string url(const std::string& path) const { return "https://" + host() + path; }

  private:
    int _fd = -1;
    int _port = 0;
};

// Runs a loop on the virtual clock against real servers until done() holds. The work that the
// transfer threads post is run as it comes; only once nothing has come for idleMs of real time
// does the virtual clock move on by stepMs, so that timers fire while the download waits, never
// while bytes flow. The download's 6 s inactivity timer takes six such quiet spells, 600 ms of
// real time, so a server slowed by a loaded machine or a sanitizer build is not taken for a
// stalled one. Bounded by maxRealMs of real time.
inline bool pumpUntil(platform::EventLoop& loop, const std::function<bool()>& done, int64_t stepMs = 1000,
                      int64_t idleMs = 100, int64_t maxRealMs = 60000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (!loop.waitForPosted(idleMs)) {
            loop.advance(stepMs);
        }
    }
    return true;
}

// The bytes of a file, as text for easy comparison; empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    return platform::FileSystem::readText(path).valueOr(std::string());
}

// Writes a pack with the table every pack shares and one "xml" row holding the blob.
inline ::testing::AssertionResult makePack(const std::string& path, const std::vector<uint8_t>& xmlBlob,
                                           size_t padding = 0) {
    auto db = platform::SqlConnection::openReadWrite(path);
    if (!db) {
        return ::testing::AssertionFailure() << db.error().describe();
    }
    if (auto made = db->execute("CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, "
                                "filedata BLOB)");
        !made) {
        return ::testing::AssertionFailure() << made.error().describe();
    }
    if (auto added = db->execute("INSERT INTO serie VALUES ('serie', 'xml', ?, ?)",
                                 {static_cast<int64_t>(xmlBlob.size()), platform::SqlValue(xmlBlob)});
        !added) {
        return ::testing::AssertionFailure() << added.error().describe();
    }
    if (padding > 0) {
        std::vector<uint8_t> filler(padding);
        for (size_t i = 0; i < padding; ++i) {
            filler[i] = static_cast<uint8_t>(i * 31 + 7);
        }
        if (auto added = db->execute("INSERT INTO serie VALUES ('q1.mp3', 'mp3', ?, ?)",
                                     {static_cast<int64_t>(padding), platform::SqlValue(filler)});
            !added) {
            return ::testing::AssertionFailure() << added.error().describe();
        }
    }
    return ::testing::AssertionSuccess();
}
