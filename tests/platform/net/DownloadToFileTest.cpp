/*
 * Downloads a file from a local content server that cuts the connection once, then resumes it from
 * the partial file and compares the result byte for byte. Events of the HTTP stream and the file
 * stream both lead to writeIfReady(), which passes waiting bytes on, one write at a time. A caller
 * starts the download, runs the loop until it has failed or is done, and calls stop() before
 * starting again after a failure.
 */
#include <gtest/gtest.h>

#include "platform/net/HttpStream.h"
#include "platform/storage/FileStream.h"
#include "platform/testing/TempFolder.h"
#include "tools/contentserver/ContentServer.h"

namespace platform {
namespace {

using tools::ContentServer;

// The download pattern the pack download follows: a partial file opened for appending, a
// Range request from its size, the waiting bytes handed to the file stream in chunks of more
// than 50 KB once its previous write has been reported, and the finished file moved in place.
class ResumingDownload {
  public:
    // The listeners capture this object's address, so it must stay in place while its streams can
    // still report.
    ResumingDownload(EventLoop& loop, std::string partial)
        : _stream(loop), _file(loop), _partial(std::move(partial)) {
        _stream.addEventListener(ProgressEvent::PROGRESS, [this](Event&) { writeIfReady(false); });
        _stream.addEventListener(Event::COMPLETE, [this](Event&) {
            _ended = true;
            writeIfReady(true);
        });
        _stream.addEventListener(IoErrorEvent::IO_ERROR, [this](Event&) { failed = true; });
        _file.addEventListener(OutputProgressEvent::OUTPUT_PROGRESS, [this](Event& e) {
            _ready = true;
            // Bytes left over at the end get no further progress event, so the report of the last
            // write has to carry the download to its finish.
            if (static_cast<OutputProgressEvent&>(e).bytesPending == 0 && _ended) {
                writeIfReady(true);
            }
        });
    }

    void start(const std::string& url) {
        // A partial file that does not exist counts as 0 bytes, and the whole file is then
        // requested.
        uint64_t have = FileSystem::size(_partial).valueOr(0);
        _file.openAsync(_partial);
        HttpRequest request;
        request.url = url;
        if (have > 0) {
            // With N bytes kept, offsets 0 to N - 1 are present, so N is the first one to ask for.
            request.headers.add("Range", "bytes=" + std::to_string(have) + "-");
        }
        failed = done = _ended = false;
        _ready = true;
        ASSERT_TRUE(_stream.load(request).ok());
    }
    void stop() {
        _stream.close();
        _file.close();
    }

    bool failed = false;
    bool done = false;
    int writes = 0;

  private:
    void writeIfReady(bool atEnd) {
        if (!_ready) {
            return;
        }
        size_t waiting = _stream.bytesAvailable();
        // Exactly 51200 waiting bytes are held back and 51201 are written; at the end any
        // remainder goes out.
        if (waiting > 51200 || (atEnd && waiting > 0)) {
            // Cleared before the write and set again by the file's report, which keeps a second
            // write from overlapping the first.
            _ready = false;
            ++writes;
            _file.writeBytes(_stream.readBytes());
        } else if (atEnd && waiting == 0 && _file.bytesPending() == 0) {
            _file.close();
            done = true;
        }
    }

    HttpStream _stream;
    FileStream _file;
    std::string _partial;
    bool _ready = true;
    bool _ended = false;
};

TEST(DownloadToFile, ACutDownloadResumesFromThePartialFile) {
    ContentServer server;
    ASSERT_TRUE(server.start().ok());
    const size_t size = 600 * 1024;
    ASSERT_TRUE(server.makeFile("s3.db", size).ok());
    ASSERT_TRUE(server.setFaults(R"({"/s3.db": {"mode": "drop", "after": 200000, "times": 1}})").ok());
    HttpStream::setExtraCaFile(server.caFile());
    EventLoop loop{std::make_unique<VirtualClock>()};
    TempFolder tmp;
    std::string partial = tmp / "s3.tmp";

    ResumingDownload download(loop, partial);
    download.start(server.url("/s3.db"));
    for (int i = 0; i < 500 && !download.failed; ++i) {
        loop.waitForPosted(20);
    }
    ASSERT_TRUE(download.failed);
    download.stop();
    uint64_t kept = FileSystem::size(partial).valueOr(0);
    EXPECT_GT(kept, 0u);
    // Bytes received but not yet written are lost with stop(), so fewer than 200000 may be kept.
    EXPECT_LE(kept, 200000u);

    download.start(server.url("/s3.db"));
    // The number of rounds is bounded, so a stalled download fails the assertion below instead of
    // hanging.
    for (int i = 0; i < 500 && !download.done && !download.failed; ++i) {
        loop.waitForPosted(20);
    }
    ASSERT_TRUE(download.done);
    ASSERT_TRUE(FileSystem::move(partial, tmp / "s3.db").ok());
    auto bytes = FileSystem::readText(tmp / "s3.db");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, ContentServer::patternBytes(0, size));
    auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    // The second request must continue exactly where the file on disk ended.
    EXPECT_NE(log[1].find(R"(["Range", "bytes=)" + std::to_string(kept) + R"(-"])"), std::string::npos)
        << log[1];
    HttpStream::setExtraCaFile("");
}

}  // namespace
}  // namespace platform
