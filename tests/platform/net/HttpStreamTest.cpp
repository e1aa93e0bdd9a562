/*
 * Drives HttpStream against a local ContentServer and checks the event order, the body bytes and,
 * in some tests, the request the server logged. A test sets faults on the server, attaches a
 * StreamRecorder, calls load() and pumps the EventLoop until the recorder sees the end. The
 * fixture's tests share one server, while the loop is new for each of them. The certificate test
 * stands apart from the fixture, since it needs servers whose certificates must be rejected. The
 * extra CA file is a static setting of HttpStream, so whoever sets it also puts it back.
 */
#include <gtest/gtest.h>

#include "StreamRecorder.h"
#include "platform/net/HttpStream.h"
#include "tools/contentserver/ContentServer.h"

namespace platform {
namespace {

using tools::ContentServer;
using Events = std::vector<std::string>;

// The header texts and byte counts expected below spell this size out, for example "bytes
// 1000-4999/5000" and the 4900 bytes of the short reply, so they must change with it.
constexpr size_t kFileSize = 5000;

class HttpStreamTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = new ContentServer();
        // A failed ASSERT here only leaves this function, with server already set; SetUp therefore
        // looks at the port as well as the pointer before it lets a test run.
        Status started = server->start();
        ASSERT_TRUE(started.ok()) << started.error().describe();
        ASSERT_TRUE(server->makeFile("s1.db", kFileSize).ok());
        HttpStream::setExtraCaFile(server->caFile());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        HttpStream::setExtraCaFile("");
    }
    void SetUp() override {
        if (!server || server->port() == 0) {
            GTEST_SKIP() << "the content server did not start";
        }
        // Faults live in the shared server, so those of the test before are cleared here.
        ASSERT_TRUE(server->setFaults("{}").ok());
    }

    HttpRequest get(const std::string& path, const std::string& range = "") {
        HttpRequest request;
        request.url = server->url(path);
        if (!range.empty()) {
            request.headers.add("Range", range);
        }
        return request;
    }

    static inline ContentServer* server = nullptr;
    EventLoop loop{std::make_unique<VirtualClock>()};
};

TEST_F(HttpStreamTest, StatusAndHeadersComeBeforeTheBodyThenComplete) {
    HttpStream stream(loop);
    StreamRecorder rec(stream);
    ASSERT_TRUE(stream.load(get("/s1.db")).ok());
    EXPECT_TRUE(stream.connected());
    ASSERT_TRUE(rec.waitForEnd(loop));
    // The body may arrive in several pieces; the recorder folds neighbouring progress events into
    // one, so this list does not depend on how the 5000 bytes were split.
    EXPECT_EQ(rec.events, (Events{"open", "status:200", "progress", "complete"}));
    EXPECT_FALSE(stream.connected());
    EXPECT_EQ(rec.body, ContentServer::patternBytes(0, kFileSize));
    EXPECT_EQ(rec.bytesTotal, kFileSize);
    // Names as the server sent them, found whatever their case.
    ASSERT_NE(rec.headers.find("content-length"), nullptr);
    EXPECT_EQ(*rec.headers.find("CONTENT-LENGTH"), "5000");
    bool spelled = false;
    for (const auto& [name, value] : rec.headers) {
        spelled = spelled || name == "Content-Length";
    }
    EXPECT_TRUE(spelled);
    auto log = server->requests();
    ASSERT_EQ(log.size(), 1u);
    // An encoded body would no longer match the byte counts and ranges of the file, so the request
    // has to ask for identity.
    EXPECT_NE(log[0].find(R"(["Accept-Encoding", "identity"])"), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find("Range"), std::string::npos);
}

TEST_F(HttpStreamTest, RangeRequestsResumeOrAreRefused) {
    struct Case {
        std::string range;
        std::string faults;
        Events events;
        std::string contentRange;
        std::string body;
    };
    const std::string all = ContentServer::patternBytes(0, kFileSize);
    // The last byte is number 4999: a range from 1000 yields 4000 bytes, and one from 5000 starts
    // past the end and gets 416. A 416 is still an answer, so it ends in complete, without
    // progress as no body comes. When the server ignores the range, the 200 and the missing
    // Content-Range tell the caller that the body starts at byte 0.
    const Case cases[] = {
        {"bytes=1000-",
         "{}",
         {"open", "status:206", "progress", "complete"},
         "bytes 1000-4999/5000",
         all.substr(1000)},
        {"bytes=5000-", "{}", {"open", "status:416", "complete"}, "bytes */5000", ""},
        {"bytes=1000-",
         R"({"/s1.db": {"mode": "ignore-range"}})",
         {"open", "status:200", "progress", "complete"},
         "",
         all},
        {"bytes=0-",
         R"({"/s1.db": {"mode": "416"}})",
         {"open", "status:416", "complete"},
         "bytes */5000",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range + " " + c.faults);
        ASSERT_TRUE(server->setFaults(c.faults).ok());
        HttpStream stream(loop);
        StreamRecorder rec(stream);
        ASSERT_TRUE(stream.load(get("/s1.db", c.range)).ok());
        ASSERT_TRUE(rec.waitForEnd(loop));
        EXPECT_EQ(rec.events, c.events);
        const std::string* contentRange = rec.headers.find("Content-Range");
        EXPECT_EQ(contentRange ? *contentRange : "", c.contentRange);
        EXPECT_EQ(rec.body, c.body);
    }
    auto log = server->requests();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find(R"(["Range", "bytes=1000-"])"), std::string::npos) << log[0];
}

// Every way the server can misbehave ends in a result event, with no more body than announced.
TEST_F(HttpStreamTest, FaultsEndInAnErrorOrACompleteWithinTheAnnouncedLength) {
    struct Case {
        std::string fault;
        Events events;
        std::string body;
    };
    auto first = [](size_t n) { return ContentServer::patternBytes(0, n); };
    const std::string port = std::to_string(server->port());
    // An HTTP error status such as 503 is a normal answer and completes with its body; ioError is
    // for exchanges that break. The short reply delivers 5000 - 100 = 4900 bytes and ends as
    // partial, while the long one is cut at the announced 5000. A followed redirect has no status
    // event of its own: with "times": 1 the 302 is given once and the second request gets the
    // file. A redirect to plain http, and one that keeps leading back to itself, end as protocol
    // errors.
    const Case cases[] = {
        {R"({"mode": "drop", "after": 1000})",
         {"open", "status:200", "progress", "ioError:partial"},
         first(1000)},
        {R"({"mode": "short", "bytes": 100})",
         {"open", "status:200", "progress", "ioError:partial"},
         first(4900)},
        {R"({"mode": "long", "bytes": 100})",
         {"open", "status:200", "progress", "complete"},
         first(kFileSize)},
        {R"({"mode": "no-length"})", {"open", "status:200", "progress", "complete"}, first(kFileSize)},
        {R"({"mode": "slow", "rate": 25000})",
         {"open", "status:200", "progress", "complete"},
         first(kFileSize)},
        {R"({"mode": "status", "status": 503, "body": "busy"})",
         {"open", "status:503", "progress", "complete"},
         "busy"},
        {R"({"mode": "refuse"})", {"open", "ioError:io"}, ""},
        {R"({"mode": "garbage"})", {"open", "ioError:protocol"}, ""},
        {R"({"mode": "bad-headers"})", {"open", "ioError:protocol"}, ""},
        {R"({"mode": "status", "status": 200, "pad_headers": 70000})", {"open", "ioError:protocol"}, ""},
        {R"({"mode": "status", "status": 302, "location": "/s1.db", "times": 1})",
         {"open", "status:200", "progress", "complete"},
         first(kFileSize)},
        {R"({"mode": "status", "status": 302, "location": "http://127.0.0.1:)" + port + R"(/s1.db"})",
         {"open", "ioError:protocol"},
         ""},
        {R"({"mode": "status", "status": 301, "location": "/s1.db"})", {"open", "ioError:protocol"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(server->setFaults(R"({"/s1.db": )" + c.fault + "}").ok());
        HttpStream stream(loop);
        StreamRecorder rec(stream);
        ASSERT_TRUE(stream.load(get("/s1.db")).ok());
        ASSERT_TRUE(rec.waitForEnd(loop));
        EXPECT_EQ(rec.events, c.events) << rec.errorText;
        EXPECT_EQ(rec.body, c.body);
    }
}

TEST_F(HttpStreamTest, CloseDuringAStallEndsEverythingAndTheStreamCanLoadAgain) {
    // "times": 1 lets the stall hit the first load only, so the resumed one below gets its bytes.
    ASSERT_TRUE(server->setFaults(R"({"/s1.db": {"mode": "stall", "after": 1000, "times": 1}})").ok());
    HttpStream stream(loop);
    StreamRecorder rec(stream);
    ASSERT_TRUE(stream.load(get("/s1.db")).ok());
    // A stalled stream raises no end event, so this waits for the bytes instead, at most 500 turns
    // of 20 ms, about 10 seconds.
    for (int i = 0; i < 500 && rec.body.size() < 1000; ++i) {
        loop.waitForPosted(20);
    }
    ASSERT_EQ(rec.body.size(), 1000u);
    EXPECT_EQ(rec.events, (Events{"open", "status:200", "progress"}));
    stream.close();
    EXPECT_FALSE(stream.connected());
    // Late worker results get 200 ms of real time and timers 10 seconds of virtual time to show
    // up; the count of 3 is open, status and progress from before close().
    loop.waitForPosted(200);
    loop.advance(10000);
    EXPECT_EQ(rec.events.size(), 3u) << "nothing follows close()";

    // The same stream resumes where the body stopped.
    rec.events.clear();
    ASSERT_TRUE(stream.load(get("/s1.db", "bytes=1000-")).ok());
    ASSERT_TRUE(rec.waitForEnd(loop));
    EXPECT_EQ(rec.events, (Events{"open", "status:206", "progress", "complete"}));
    // The recorder's body was not cleared with its events, so the 1000 bytes from before close()
    // and the 4000 resumed ones must join without a gap or a repeat.
    EXPECT_EQ(rec.body, ContentServer::patternBytes(0, kFileSize));
}

TEST_F(HttpStreamTest, AStalledRequestHoldsUpNoOther) {
    ASSERT_TRUE(server->makeFile("s2.db", 100).ok());
    ASSERT_TRUE(server->setFaults(R"({"/s1.db": {"mode": "stall", "after": 10}})").ok());
    HttpStream stalled(loop);
    StreamRecorder stalledRec(stalled);
    ASSERT_TRUE(stalled.load(get("/s1.db")).ok());
    for (int i = 0; i < 500 && stalledRec.body.size() < 10; ++i) {
        loop.waitForPosted(20);
    }
    HttpStream other(loop);
    StreamRecorder otherRec(other);
    ASSERT_TRUE(other.load(get("/s2.db")).ok());
    ASSERT_TRUE(otherRec.waitForEnd(loop));
    EXPECT_EQ(otherRec.events.back(), "complete");
    // These two checks show that the stall was still going on when the other stream finished;
    // without them the test could pass with no stall.
    EXPECT_FALSE(stalledRec.ended);
    EXPECT_EQ(stalledRec.body.size(), 10u);
}

// A server that stops sending fails the transfer once a window of the low-speed limit has seen
// too little; a slow but steady one within the limit completes.
TEST_F(HttpStreamTest, TheLowSpeedLimitEndsAStalledTransfer) {
    ASSERT_TRUE(server->makeFile("slow.db", 5000).ok());
    ASSERT_TRUE(server
                    ->setFaults(R"({"/s1.db": {"mode": "stall", "after": 1000},
                                      "/slow.db": {"mode": "slow", "rate": 4000}})")
                    .ok());
    struct Case {
        const char* path;
        Events events;
        size_t bodyBytes;
    };
    const Case cases[] = {
        {"/s1.db", {"open", "status:200", "progress", "ioError:stalled"}, 1000},
        {"/slow.db", {"open", "status:200", "progress", "complete"}, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpStream stream(loop);
        StreamRecorder rec(stream);
        HttpRequest request = get(c.path);
        // Fewer than 500 bytes in a second counts as stalled. /s1.db sends 1000 bytes and then
        // nothing, so it fails but keeps what arrived; /slow.db stays above the limit and
        // completes.
        request.lowSpeedBytes = 500;
        request.lowSpeedSeconds = 1;
        ASSERT_TRUE(stream.load(request).ok());
        ASSERT_TRUE(rec.waitForEnd(loop));
        EXPECT_EQ(rec.events, c.events) << rec.errorText;
        EXPECT_EQ(rec.body.size(), c.bodyBytes);
        if (c.events.back() != "complete") {
            EXPECT_NE(rec.errorText.find("stalled: fewer than 500 bytes a second arrived over 1 s"),
                      std::string::npos)
                << rec.errorText;
            EXPECT_FALSE(stream.connected());
        }
    }
}

TEST_F(HttpStreamTest, UnreadDataPausesTheTransferUntilRead) {
    // The file must stay larger than the threshold plus 512 KiB, or the check on bytesAvailable()
    // could not tell a paused transfer from a finished download.
    const size_t big = HttpStream::kPauseAboveBytes * 3;
    ASSERT_TRUE(server->makeFile("big.db", big).ok());
    HttpStream stream(loop);
    StreamRecorder rec(stream, false);
    ASSERT_TRUE(stream.load(get("/big.db")).ok());
    for (int i = 0; i < 100; ++i) {
        loop.waitForPosted(10);
    }
    EXPECT_FALSE(rec.ended);
    // The pause is not exact to the byte: data already on its way may still be added, for which
    // 512 KiB is allowed.
    EXPECT_LE(stream.bytesAvailable(), HttpStream::kPauseAboveBytes + 512 * 1024);
    for (int i = 0; i < 2000 && !rec.ended; ++i) {
        // Reading empties the buffer, and that is what lets the transfer go on; waitForEnd() would
        // not do, as this recorder reads nothing on progress.
        rec.takeBytes();
        loop.waitForPosted(10);
    }
    ASSERT_TRUE(rec.ended);
    EXPECT_EQ(rec.events.back(), "complete");
    ASSERT_EQ(rec.body.size(), big);
    EXPECT_EQ(rec.body, ContentServer::patternBytes(0, big));
}

TEST_F(HttpStreamTest, PostSendsItsBodyAndReadsTheReply) {
    ASSERT_TRUE(server->makeFile("gateway", 300).ok());
    HttpRequest request;
    request.url = server->url("/gateway");
    request.method = "POST";
    request.contentType = "application/x-amf";
    // Zero bytes, 0xFF and a line break show that the body is sent as raw bytes and not as text.
    request.body = Bytes{0x00, 0x03, 0x00, 0x00, 0xFF, '\r', '\n'};
    HttpStream stream(loop);
    StreamRecorder rec(stream);
    ASSERT_TRUE(stream.load(request).ok());
    ASSERT_TRUE(rec.waitForEnd(loop));
    EXPECT_EQ(rec.events, (Events{"open", "status:200", "progress", "complete"}));
    EXPECT_EQ(rec.body, ContentServer::patternBytes(0, 300));
    auto log = server->requests();
    ASSERT_EQ(log.size(), 1u);
    // The length 7 is needed because a plain literal would end at its first byte, which is zero.
    EXPECT_EQ(ContentServer::postedBody(log[0]), std::string("\x00\x03\x00\x00\xFF\r\n", 7));
    EXPECT_NE(log[0].find(R"(["Content-Type", "application/x-amf"])"), std::string::npos);
    EXPECT_EQ(log[0].find("Expect"), std::string::npos);
}

TEST_F(HttpStreamTest, RequestsThatCannotBeSentAreRefused) {
    HttpStream stream(loop);
    StreamRecorder rec(stream);
    for (std::string url :
         {"ftp://127.0.0.1/s1.db", "file:///etc/passwd", "not a url", "/s1.db", "https://"}) {
        HttpRequest request;
        request.url = url;
        // A refusal is returned by load() itself and raises no event, and the same stream can be
        // tried again at once.
        Status status = stream.load(request);
        ASSERT_FALSE(status.ok()) << url;
        EXPECT_EQ(status.error().code, "bad-url");
    }
    // A line break in a value would end the header and start another one, so load() must refuse it
    // before anything is sent.
    HttpRequest split = get("/s1.db", "bytes=0-\r\nX-Injected: 1");
    EXPECT_EQ(stream.load(split).error().code, "bad-request");
    HttpRequest put = get("/s1.db");
    put.method = "PUT";
    EXPECT_EQ(stream.load(put).error().code, "bad-request");
    loop.waitForPosted(50);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(server->requests().empty());
}

TEST(HttpStreamTls, AnUntrustedOrMismatchedCertificateFails) {
    ContentServer wrongName;
    ASSERT_TRUE(wrongName.start("DNS:other.example").ok());
    ASSERT_TRUE(wrongName.makeFile("s1.db", 10).ok());
    ContentServer untrusted;
    ASSERT_TRUE(untrusted.start().ok());
    ASSERT_TRUE(untrusted.makeFile("s1.db", 10).ok());
    EventLoop loop{std::make_unique<VirtualClock>()};
    struct Case {
        std::string url;
        std::string ca;
    };
    // In the first case the signing CA is trusted and only the host name is wrong; in the second
    // the name fits, but the trusted CA is that of the other server.
    const Case cases[] = {
        {wrongName.url("/s1.db"), wrongName.caFile()},
        {untrusted.url("/s1.db"), wrongName.caFile()},
        {untrusted.url("/s1.db"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " trusting " + c.ca);
        HttpStream::setExtraCaFile(c.ca);
        HttpStream stream(loop);
        StreamRecorder rec(stream);
        HttpRequest request;
        request.url = c.url;
        ASSERT_TRUE(stream.load(request).ok());
        ASSERT_TRUE(rec.waitForEnd(loop));
        EXPECT_EQ(rec.events, (Events{"open", "ioError:tls"})) << rec.errorText;
    }
    // The server rejected above is accepted once its own CA is given, which shows that trust was
    // the cause and not the server.
    HttpStream::setExtraCaFile(untrusted.caFile());
    HttpStream stream(loop);
    StreamRecorder rec(stream);
    HttpRequest request;
    request.url = untrusted.url("/s1.db");
    ASSERT_TRUE(stream.load(request).ok());
    ASSERT_TRUE(rec.waitForEnd(loop));
    EXPECT_EQ(rec.events.back(), "complete");
    HttpStream::setExtraCaFile("");
}

}  // namespace
}  // namespace platform
