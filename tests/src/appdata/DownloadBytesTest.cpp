/*
 * Tests a resumable file download against a local content server that can be told to stall, drop,
 * shorten or refuse its answers. Bytes gather in a partial file, with a validator stored beside
 * it, and reach the destination only when the file is whole; a later download continues from what
 * was kept. Retries run on a virtual clock, one every 6 s without progress, so the tests let real
 * network events arrive and move the clock themselves. Each started download gets a Watch that
 * counts its events, and the server's request log shows which ranges were asked for. The header
 * parsers are checked first, as resuming depends on them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DownloadFixture.h"
#include "platform/core/TraceLog.h"
#include "platform/net/HttpStatusEvent.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/DownloadBytes.h"
#include "src/appdata/DownloadErrorEvent.h"
#include "tools/contentserver/ContentServer.h"

namespace appdata {
namespace {

using platform::EventLoop;
using platform::FileSystem;
using platform::VirtualClock;
using tools::ContentServer;

// 307200 bytes, the figure that appears in the expected ranges and trace lines below; changing it
// means changing those strings too.
constexpr size_t kSize = 300 * 1024;
const std::string kPrimary = "/p/s.db";
const std::string kFallback = "/f/s.db";

// Records what a download sends.
struct Watch {
    // The listeners keep the address of this Watch, so it must not move or go away while the
    // download can still send events.
    explicit Watch(DownloadBytes& download) {
        download.addEventListener(DownloadBytes::ON_PROGRESS, [this](platform::Event&) { ++progress; });
        download.addEventListener(DownloadBytes::ON_COMPLETE, [this](platform::Event&) { ++complete; });
        download.addEventListener(DownloadBytes::ON_ERROR, [this](platform::Event&) { ++error; });
    }
    // A download ends in exactly one of two ways, complete or error; the tests wait for either and
    // then check which it was.
    bool ended() const { return complete + error > 0; }
    int progress = 0;
    int complete = 0;
    int error = 0;
};

// A download against the local content server, its partial file and destination in a fresh
// folder, its timers on a virtual clock.
class DownloadTest : public ::testing::Test {
  protected:
    // The server must be running before its certificate file and root folder are used. Primary and
    // fallback files hold the same pattern, so a partial file begun from one URL can be finished
    // from the other.
    void SetUp() override {
        ASSERT_TRUE(server.start().ok());
        platform::HttpStream::setExtraCaFile(server.caFile());
        ASSERT_TRUE(FileSystem::createDirectories(server.root() + "/p").ok());
        ASSERT_TRUE(FileSystem::createDirectories(server.root() + "/f").ok());
        ASSERT_TRUE(server.makeFile("p/s.db", kSize).ok());
        ASSERT_TRUE(server.makeFile("f/s.db", kSize).ok());
    }
    // The extra certificate file is a setting of the whole process, so it is cleared for the tests
    // that follow.
    void TearDown() override { platform::HttpStream::setExtraCaFile(""); }

    std::shared_ptr<DownloadBytes> start(const std::string& url, const std::string& fallback) {
        auto download = std::make_shared<DownloadBytes>(loop);
        // The Watch is attached before ini() begins the request, so even an event sent during the
        // start would be counted.
        watches.push_back(std::make_unique<Watch>(*download));
        download->ini(url, partial, dest, {}, "GET", fallback);
        return download;
    }
    // Waits for the download started last, whichever one is passed in: it looks at the newest
    // Watch and ignores the argument. Start one download at a time when using it.
    bool run(const std::shared_ptr<DownloadBytes>&) {
        Watch& watch = *watches.back();
        return pumpUntil(loop, [&] { return watch.ended(); });
    }
    // The "Range" header of a logged request, or "" when it had none.
    static std::string rangeOf(const std::string& requestLine) {
        // The opening bracket and quote are part of the search, so an "If-Range" entry in the same
        // line does not match. The searched text is 11 characters long, hence the step to the
        // start of the value.
        size_t at = requestLine.find(R"(["Range", ")");
        if (at == std::string::npos) {
            return "";
        }
        at += 11;
        return requestLine.substr(at, requestLine.find('"', at) - at);
    }

    ContentServer server;
    EventLoop loop{std::make_unique<VirtualClock>()};
    TempFolder folder;
    // Both paths are built from `folder`, so they have to stay declared after it.
    std::string partial = folder / "s7.tmp";
    std::string dest = folder / "s7.db";
    // Held by pointer so that each Watch keeps its address when the vector grows.
    std::vector<std::unique_ptr<Watch>> watches;
};

// A space or tab around the digits is dropped, but one between them is refused. The largest 64-bit
// value is accepted and the next one gives no value, because wrapping round to 0 would look like a
// real length.
TEST(DownloadBytesHeaders, CountsAreDecimalWithoutSignOrOverflow) {
    const struct {
        const char* text;
        std::optional<uint64_t> value;
    } cases[] = {
        {"0", 0},
        {"5000", 5000},
        {" 42\t", 42},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"12 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadBytes::parseByteCount(c.text), c.value) << c.text;
    }
}

// The last position is inclusive, so 1000-4999 fits a total of 5000 while 0-10 does not fit 10.
// Either the span or the total may be a star, but not both, since nothing would be known then. The
// unit is matched without regard to case.
TEST(DownloadBytesHeaders, ContentRangeGivesItsSpanAndTotal) {
    const struct {
        const char* text;
        bool valid;
        std::optional<uint64_t> first, last, total;
    } cases[] = {
        {"bytes 1000-4999/5000", true, 1000, 4999, 5000},
        {"BYTES 0-0/1", true, 0, 0, 1},
        {"bytes */5000", true, std::nullopt, std::nullopt, 5000},
        {"bytes 0-9/*", true, 0, 9, std::nullopt},
        {"bytes */*", false, {}, {}, {}},
        {"bytes 5-4/10", false, {}, {}, {}},
        {"bytes 0-10/10", false, {}, {}, {}},
        {"bytes 0-1/18446744073709551616", false, {}, {}, {}},
        {"items 0-1/2", false, {}, {}, {}},
        {"bytes 0-1", false, {}, {}, {}},
        {"bytes=0-1/2", false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        auto range = DownloadBytes::parseContentRange(c.text);
        ASSERT_EQ(range.has_value(), c.valid) << c.text;
        if (range) {
            EXPECT_EQ(range->first, c.first) << c.text;
            EXPECT_EQ(range->last, c.last) << c.text;
            EXPECT_EQ(range->total, c.total) << c.text;
        }
    }
}

// A strong entity tag wins. A weak one, marked W/, is passed over for the date, because If-Range
// needs a strong match. Tags that are unquoted, too long or contain control characters are
// dropped, and an empty result means there is nothing to send.
TEST(DownloadBytesHeaders, OnlyAStrongTagOrAPlainDateIsSentBack) {
    const std::string date = "Mon, 05 Jan 2026 09:00:00 GMT";
    const struct {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string validator;
    } cases[] = {
        {{{"ETag", "\"1f-2a\""}, {"Last-Modified", date}}, "\"1f-2a\""},
        {{{"etag", "W/\"1f\""}, {"Last-Modified", date}}, date},
        {{{"ETag", "\"a\x01\""}}, ""},
        {{{"ETag", "unquoted"}}, ""},
        {{{"ETag", "\"" + std::string(300, 'a') + "\""}}, ""},
        {{{"last-modified", date}}, date},
        {{{"Last-Modified", "bad\x7f"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        platform::HttpHeaders headers;
        for (const auto& [name, value] : c.fields) {
            headers.add(name, value);
        }
        EXPECT_EQ(DownloadBytes::validatorOf(headers), c.validator);
    }
}

// Nothing ever arrives: requests at 0, 6, ..., 60 s, the 9th and 10th retries on the fallback
// URL when there is one, and the give-up at the eleventh expiry, 66 s after the start.
TEST(DownloadBytesTimer, GivesUpAfter66SecondsAskingTheFallbackFromThe9thRetry) {
    for (bool withFallback : {true, false}) {
        SCOPED_TRACE(withFallback ? "with a fallback URL" : "without a fallback URL");
        // ClosedPort supplies URLs where connections are refused, so neither the primary nor the
        // fallback ever delivers a byte.
        ClosedPort primary;
        ClosedPort fallback;
        EventLoop loop{std::make_unique<VirtualClock>()};
        TempFolder folder;
        auto download = std::make_shared<DownloadBytes>(loop);
        Watch watch(*download);
        const std::string fallbackUrl = withFallback ? fallback.url("/f.db") : "";
        download->ini(primary.url("/p.db"), folder / "s1.tmp", folder / "s1.db", {}, "GET", fallbackUrl);
        for (int retry = 1; retry <= 10; ++retry) {
            // Each 6 s wait is split into 5999 ms and 1 ms, so a retry that comes even one
            // millisecond early or late is caught.
            loop.advance(5999);
            EXPECT_EQ(download->retryCount(), retry - 1);
            loop.advance(1);
            EXPECT_EQ(download->retryCount(), retry);
            const bool onFallback = withFallback && retry >= 9;
            EXPECT_EQ(download->url(), onFallback ? fallbackUrl : primary.url("/p.db")) << "retry " << retry;
            // From the ninth retry the fallback has become the current URL and its own slot is
            // empty, so it cannot be switched to a second time.
            EXPECT_EQ(download->urlFallBack(), withFallback && retry < 9 ? fallbackUrl : "");
        }
        // The first request plus ten retries. The eleventh expiry sends nothing more and reports
        // the error, at 11 * 6000 = 66000 ms.
        EXPECT_EQ(download->requestCount(), 11);
        loop.advance(5999);
        EXPECT_EQ(watch.error, 0);
        loop.advance(1);
        EXPECT_EQ(loop.nowMs(), 66000);
        EXPECT_EQ(watch.error, 1);
        EXPECT_EQ(watch.complete, 0);
        download->close();
        // Ten more retry periods after close(): a timer left running would raise the request
        // count.
        loop.advance(60000);
        EXPECT_EQ(download->requestCount(), 11);
        EXPECT_FALSE(FileSystem::exists(folder / "s1.db"));
    }
}

TEST_F(DownloadTest, AFreshDownloadAsksNoRangeAndAResumeAsksFromThePartialFile) {
    auto first = start(server.url(kPrimary), "");
    ASSERT_TRUE(run(first));
    ASSERT_EQ(watches.back()->complete, 1);
    EXPECT_EQ(fileText(dest), ContentServer::patternBytes(0, kSize));
    EXPECT_FALSE(FileSystem::exists(partial));
    EXPECT_FALSE(FileSystem::exists(partial + DownloadBytes::kValidatorSuffix));
    EXPECT_EQ(rangeOf(server.requests().at(0)), "");

    // A partial file of 1000 bytes: the range starts there, and the total is that of the file,
    // not the length of the part sent.
    FileSystem::removeFile(dest);
    ASSERT_TRUE(FileSystem::writeText(partial, ContentServer::patternBytes(0, 1000)).ok());
    auto resumed = start(server.url(kPrimary), "");
    // The position is already set when ini() returns, before any answer from the server.
    EXPECT_EQ(resumed->currentBytePos(), 1000u);
    uint64_t totalSeen = 0;
    resumed->addEventListener(DownloadBytes::ON_PROGRESS,
                              [&](platform::Event&) { totalSeen = resumed->bytesTot(); });
    ASSERT_TRUE(run(resumed));
    ASSERT_EQ(watches.back()->complete, 1);
    // The total is the full 307200, although only 306200 bytes are sent in the resumed answer.
    EXPECT_EQ(totalSeen, kSize);
    EXPECT_EQ(rangeOf(server.requests().at(1)), "bytes=1000-");
    EXPECT_EQ(fileText(dest), ContentServer::patternBytes(0, kSize));
}

// One row per fault of the server. The end is a correct file at its destination, or ON_DL_ERROR
// with nothing at the destination and a partial file that holds only a prefix of the file; a
// later download then resumes from that prefix and completes.
TEST_F(DownloadTest, EveryFaultEndsInTheFileOrAnErrorThatLeavesAValidPrefix) {
    // Each row states the server's fault, the partial file present beforehand, which servers are
    // up, and the outcome. A body 70000 short leaves 237200 bytes, so the next range starts there.
    // A partial file of all 307200 bytes asks for a range past the end, and the 416 answer
    // confirms it is whole. For the endless stalls, even eleven answers of 20000 bytes give
    // 220000, too few to finish.
    const struct {
        const char* name;
        std::string faults;
        size_t partialBytes;
        // Fills the partial file with 'x' instead of the real pattern. When the server answers 200
        // with the whole file, none of these bytes may survive, and one left over would show in
        // the destination.
        bool junkPartial;
        bool primaryDown;
        bool fallbackDown;
        bool withFallback;
        bool completes;
        // Requests that reach the server.
        size_t serverRequests;
        // Where the last request's range starts (the bytes before it were kept), when checked.
        const char* lastRange = nullptr;
    } cases[] = {
        {"stall after N bytes", R"({"/p/s.db": {"mode": "stall", "after": 100000, "times": 1}})", 0, false,
         false, false, true, true, 2, "bytes=100000-"},
        {"connection dropped mid-body", R"({"/p/s.db": {"mode": "drop", "after": 150000, "times": 1}})", 0,
         false, false, false, true, true, 2, "bytes=150000-"},
        {"200 to a Range request", R"({"/p/s.db": {"mode": "ignore-range", "times": 1}})", 5000, true, false,
         false, true, true, 1, "bytes=5000-"},
        {"416 on a complete partial file", "{}", kSize, false, false, false, true, true, 1, "bytes=307200-"},
        {"416 on an incomplete partial file", R"({"/p/s.db": {"mode": "416", "times": 1}})", 1000, false,
         false, false, true, true, 2, ""},
        {"body shorter than announced", R"({"/p/s.db": {"mode": "short", "bytes": 70000, "times": 1}})", 0,
         false, false, false, true, true, 2, "bytes=237200-"},
        {"body longer than announced", R"({"/p/s.db": {"mode": "long", "bytes": 70000, "times": 1}})", 0,
         false, false, false, true, true, 1},
        {"server errors before the file", R"({"/p/s.db": {"mode": "status", "status": 503, "times": 3}})",
         2000, false, false, false, true, true, 4},
        {"server down, fallback up", "{}", 4000, false, true, false, true, true, 1},
        {"both down", "{}", 2000, false, true, true, true, false, 0},
        {"stalls past the retry limit", R"({"/p/s.db": {"mode": "stall", "after": 20000}})", 0, false, false,
         false, false, false, 11},
        // Never taken on its own; the resume's 416 then tells the partial file is the whole file.
        {"an answer without a length", R"({"/p/s.db": {"mode": "no-length"}})", 0, false, false, false, false,
         true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the same paths. A partial file or validator left by the row before would
        // turn a fresh request into a resume.
        FileSystem::removeFile(partial);
        FileSystem::removeFile(partial + DownloadBytes::kValidatorSuffix);
        FileSystem::removeFile(dest);
        ASSERT_TRUE(server.setFaults(c.faults).ok());
        if (c.partialBytes > 0) {
            std::string bytes = c.junkPartial ? std::string(c.partialBytes, 'x')
                                              : ContentServer::patternBytes(0, c.partialBytes);
            ASSERT_TRUE(FileSystem::writeText(partial, bytes).ok());
        }
        // The server's log runs on through the whole test, so the requests of a row are counted
        // from here.
        const size_t logged = server.requests().size();
        ClosedPort down;
        const std::string primary = c.primaryDown ? down.url(kPrimary) : server.url(kPrimary);
        const std::string fallback =
            !c.withFallback ? "" : (c.fallbackDown ? down.url(kFallback) : server.url(kFallback));
        auto download = start(primary, fallback);
        ASSERT_TRUE(run(download));
        const Watch& watch = *watches.back();
        download->close();
        EXPECT_EQ(server.requests().size() - logged, c.serverRequests);
        // A null range means the row does not check it, whereas an empty string insists that the
        // last request asked for no range.
        if (c.lastRange) {
            EXPECT_EQ(rangeOf(server.requests().back()), c.lastRange);
        }
        if (c.completes) {
            ASSERT_EQ(watch.complete, 1);
            EXPECT_EQ(fileText(dest), ContentServer::patternBytes(0, kSize));
            EXPECT_FALSE(FileSystem::exists(partial));
            continue;
        }
        ASSERT_EQ(watch.error, 1);
        EXPECT_FALSE(FileSystem::exists(dest));
        // Read before the second download, which removes the partial file once it completes.
        const bool partialExists = FileSystem::exists(partial);
        const std::string kept = fileText(partial);
        EXPECT_EQ(kept, ContentServer::patternBytes(0, kept.size())) << "the partial file holds a prefix";

        // With the faults cleared, the same paths must lead to a full file: this shows that the
        // bytes kept after an error can be built on.
        ASSERT_TRUE(server.setFaults("{}").ok());
        const size_t before = server.requests().size();
        auto later = start(server.url(kPrimary), server.url(kFallback));
        ASSERT_TRUE(run(later));
        later->close();
        ASSERT_EQ(watches.back()->complete, 1);
        EXPECT_EQ(fileText(dest), ContentServer::patternBytes(0, kSize));
        // `before` is the index of the first request of the second download. It must start right
        // after the kept bytes, or ask for no range when there was no partial file.
        const std::string range = rangeOf(server.requests().at(before));
        EXPECT_EQ(range, partialExists ? "bytes=" + std::to_string(kept.size()) + "-" : "");
    }
}

// Every hard failure ends in ON_DL_ERROR after the 11 requests of the retries, with the last
// cause seen in the event and in the final trace line.
TEST_F(DownloadTest, AHardFailureSaysWhyInTheEventAndTheLastTraceLine) {
    using Cause = DownloadFailure::Cause;
    // Untrusted uses the same running server but without registering its certificate file, so the
    // handshake itself fails.
    enum class Where { Served, Untrusted, ClosedPort };
    const struct {
        const char* name;
        std::string faults;
        Where where;
        Cause cause;
        int status;
        const char* traced;
    } cases[] = {
        {"404", R"({"/p/s.db": {"mode": "status", "status": 404}})", Where::Served, Cause::HttpStatus, 404,
         "the last cause: status 404"},
        {"refused certificate", "{}", Where::Untrusted, Cause::Tls, 0, "the last cause: TLS failure: "},
        {"closed port", "{}", Where::ClosedPort, Cause::Refused, 0, "the last cause: connection refused: "},
        {"always 416", R"({"/p/s.db": {"mode": "416"}})", Where::Served, Cause::RangeRefused, 416,
         "the last cause: range refused, status 416"},
        {"always a byte short", R"({"/p/s.db": {"mode": "short", "bytes": 1}})", Where::Served,
         Cause::ShortBody, 0, "the last cause: short body: 307199 of 307200 bytes"},
        {"always stalls", R"({"/p/s.db": {"mode": "stall", "after": 20000}})", Where::Served, Cause::Stalled,
         0, "the last cause: stalled: nothing for 6 s after byte "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileSystem::removeFile(partial);
        FileSystem::removeFile(partial + DownloadBytes::kValidatorSuffix);
        ASSERT_TRUE(server.setFaults(c.faults).ok());
        platform::HttpStream::setExtraCaFile(c.where == Where::Untrusted ? "" : server.caFile());
        std::vector<std::string> errors;
        // Keeps the lines about a failed download. The sink writes into a local vector, so it is
        // removed below before that vector goes out of scope.
        const int sink = platform::TraceLog::addSink([&](std::string_view line) {
            if (line.find("error: download of") != std::string_view::npos) {
                errors.emplace_back(line);
            }
        });
        ClosedPort closed;
        auto download = start(c.where == Where::ClosedPort ? closed.url(kPrimary) : server.url(kPrimary), "");
        std::optional<DownloadFailure> sent;
        download->addEventListener(DownloadBytes::ON_ERROR, [&](platform::Event& event) {
            // Copies the failure out, as the event object is only there for the duration of the
            // call.
            sent = static_cast<DownloadErrorEvent&>(event).failure;
        });
        // The clock moves on only once the present request has had its answer (a status, data
        // or a failure), so that a cause that is slow to come (a TLS failure in a slow build)
        // is never read as a stall; a request left without any answer moves it on after 10 s.
        const Watch& watch = *watches.back();
        // A limit in real time, so that a download that never ends fails the test and does not
        // hang it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        auto requestSeenAt = std::chrono::steady_clock::now();
        int requestsSeen = download->requestCount();
        while (!watch.ended() && std::chrono::steady_clock::now() < giveUp) {
            if (download->requestCount() != requestsSeen) {
                requestsSeen = download->requestCount();
                requestSeenAt = std::chrono::steady_clock::now();
            }
            const bool answered = download->state().answer != DownloadBytes::Answer::Waiting ||
                                  std::chrono::steady_clock::now() - requestSeenAt > std::chrono::seconds(10);
            // The clock moves only when 30 ms brought nothing new and the request has been
            // answered. Each step is one full inactivity period, enough to set off the next retry
            // or the final give-up.
            if (!loop.waitForPosted(30) && answered) {
                loop.advance(DownloadBytes::inactivityTimeBeforeRetry);
            }
        }
        ASSERT_TRUE(watch.ended());
        platform::TraceLog::removeSink(sink);
        // Puts the certificate back after the untrusted row; otherwise the rows after it would
        // fail with a TLS error.
        platform::HttpStream::setExtraCaFile(server.caFile());
        download->close();
        ASSERT_EQ(watches.back()->error, 1);
        EXPECT_EQ(download->requestCount(), 11);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->cause, c.cause) << sent->describe();
        // The status is 0 where no HTTP status explains the failure, as with a refused connection
        // or a short body.
        EXPECT_EQ(sent->status, c.status);
        EXPECT_EQ(download->lastFailure().cause, c.cause);
        ASSERT_FALSE(errors.empty());
        // The last line gives the final verdict and the cause; the lines before it are not
        // compared.
        EXPECT_NE(errors.back().find("gave up after 10 retries; "), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(c.traced), std::string::npos) << errors.back();
    }
}

TEST_F(DownloadTest, AnAbortedDownloadLeavesItsPartialFileForALaterResume) {
    ASSERT_TRUE(server.setFaults(R"({"/p/s.db": {"mode": "stall", "after": 120000, "times": 1}})").ok());
    auto first = start(server.url(kPrimary), "");
    ASSERT_TRUE(pumpUntil(loop, [&] { return first->currentBytePos() > 0; }));
    first->close();
    // A minute would be enough for ten retries if close() had left the timer running.
    loop.advance(60000);
    EXPECT_EQ(first->requestCount(), 1) << "a closed download sends nothing more";
    // The size is taken from the disk after close(), since it may differ from the 120000 bytes
    // sent. The resume has to start from what was really written.
    const uint64_t kept = FileSystem::size(partial).valueOr(0);
    ASSERT_GT(kept, 0u);
    EXPECT_FALSE(FileSystem::exists(dest));

    auto resumed = start(server.url(kPrimary), "");
    ASSERT_TRUE(run(resumed));
    ASSERT_EQ(watches.back()->complete, 1);
    EXPECT_EQ(rangeOf(server.requests().back()), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(fileText(dest), ContentServer::patternBytes(0, kSize));
}

// A partial file of one version of the file is never completed with the bytes of another. The
// new version has the same size as the old one, so nothing but the validators tells them apart.
TEST_F(DownloadTest, AFileChangedOnTheServerStartsAgainFromZero) {
    const struct {
        const char* name;
        // The server's behaviour for the resume.
        const char* faults;
        // Requests that reach the server for the resume.
        size_t requests;
    } cases[] = {
        // The range is refused by If-Range: the whole file comes in the answer itself.
        {"If-Range honoured", "{}", 1},
        // A 206 with the new validator: the resume asks again from byte 0.
        {"If-Range ignored", R"({"/p/s.db": {"if_range": false}})", 2},
        // A 206 without any validator to a request that sent one: the same.
        {"validators gone", R"({"/p/s.db": {"validators": false}})", 2},
    };
    // Each row fills the changed file with another letter, so content from an earlier row cannot
    // pass for the new version.
    char version = 'a';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the patterned file, which the row before overwrote, so that each row starts
        // from the old version.
        ASSERT_TRUE(server.makeFile("p/s.db", kSize).ok());
        ASSERT_TRUE(server.setFaults(R"({"/p/s.db": {"mode": "stall", "after": 120000, "times": 1}})").ok());
        auto first = start(server.url(kPrimary), "");
        ASSERT_TRUE(pumpUntil(loop, [&] { return first->currentBytePos() > 0; }));
        first->close();
        // Without this stored validator the resume would have nothing to send in If-Range, and the
        // change would go unnoticed.
        ASSERT_TRUE(FileSystem::exists(partial + DownloadBytes::kValidatorSuffix));
        const std::string kept = "bytes=" + std::to_string(FileSystem::size(partial).valueOr(0)) + "-";

        const std::string changed(kSize, version++);
        ASSERT_TRUE(FileSystem::writeText(server.root() + kPrimary, changed).ok());
        ASSERT_TRUE(server.setFaults(c.faults).ok());
        const size_t before = server.requests().size();
        auto resumed = start(server.url(kPrimary), "");
        ASSERT_TRUE(run(resumed));
        resumed->close();
        ASSERT_EQ(watches.back()->complete, 1);
        // Compares inside EXPECT_TRUE so that a failure does not print two texts of 300 KB.
        EXPECT_TRUE(fileText(dest) == changed) << "the destination holds the new version only";
        ASSERT_EQ(server.requests().size() - before, c.requests);
        EXPECT_NE(server.requests().at(before).find(R"(["If-Range", ")"), std::string::npos);
        EXPECT_EQ(rangeOf(server.requests().at(before)), kept);
        // With a single request, the last one is the resume itself and keeps its range. With two,
        // the second starts over and asks for no range.
        EXPECT_EQ(rangeOf(server.requests().back()), c.requests == 1 ? kept : "");
        // Starting again from zero happens at once and is not counted as a retry, so it uses up
        // none of the ten and waits for no timer.
        EXPECT_EQ(resumed->retryCount(), 0);
        ASSERT_TRUE(server.setFaults("{}").ok());
    }

    // Without a stored validator the resume cannot tell, and asks for the rest as before.
    const std::string changed(kSize, 'z');
    ASSERT_TRUE(FileSystem::writeText(server.root() + kPrimary, changed).ok());
    ASSERT_TRUE(server.setFaults(R"({"/p/s.db": {"validators": false}})").ok());
    // These 100 bytes are a true prefix of the new file, so finishing it gives a correct result.
    // They are written without a validator, which is why no If-Range is sent.
    ASSERT_TRUE(FileSystem::writeText(partial, changed.substr(0, 100)).ok());
    auto plain = start(server.url(kPrimary), "");
    ASSERT_TRUE(run(plain));
    EXPECT_EQ(server.requests().back().find("If-Range"), std::string::npos);
    EXPECT_EQ(rangeOf(server.requests().back()), "bytes=100-");
    EXPECT_TRUE(fileText(dest) == changed);
}

TEST_F(DownloadTest, ATotalAboveTheLimitIsAnError) {
    auto download = std::make_shared<DownloadBytes>(loop);
    Watch watch(*download);
    // One byte below the real size. It is set before ini(), so it is in force when the server
    // announces the total, and that is why this test does not use start().
    download->setMaxBytesTot(kSize - 1);
    download->ini(server.url(kPrimary), partial, dest, {}, "GET", "");
    ASSERT_TRUE(pumpUntil(loop, [&] { return watch.ended(); }));
    EXPECT_EQ(watch.error, 1);
    EXPECT_FALSE(FileSystem::exists(dest));
    // Passes for an absent partial file as well as an empty one: what matters is that nothing of
    // the oversized file was kept.
    EXPECT_EQ(FileSystem::size(partial).valueOr(0), 0u);
}

// A disk slower than the network: while one write is pending the stream fills up and stops
// taking data, so no arrival of data follows; the bytes waiting must go to the disk as soon as
// it reports the write, or the download stalls until the retry timer. The partial file is a
// pipe whose reader starts late, and the virtual clock stands still, so no retry can help.
TEST_F(DownloadTest, BytesThatCameWhileTheDiskWasBusyAreWrittenWithoutWaitingForMore) {
    // Three times the level at which the stream pauses, so it is sure to fill and stop while the
    // pipe is blocked.
    constexpr size_t kBig = 3 * platform::HttpStream::kPauseAboveBytes;
    ASSERT_TRUE(server.makeFile("p/big.db", kBig).ok());
    ASSERT_EQ(::mkfifo(partial.c_str(), 0600), 0);
    // `received` and `stop` are shared between the two threads and so are atomic. `bytes` belongs
    // to the reader alone until it has been joined.
    std::atomic<size_t> received{0};
    std::atomic<bool> stop{false};
    std::string bytes;
    std::thread reader([&] {
        // Opening a pipe for reading waits until the other side opens it for writing, so the delay
        // after it begins only once the download has its file open.
        int fd = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::vector<char> block(1 << 20);
        while (fd >= 0 && !stop && received < kBig) {
            pollfd p{fd, POLLIN, 0};
            // The wait is limited to 100 ms so that the loop sees `stop` even when no more data
            // comes.
            if (::poll(&p, 1, 100) <= 0) {
                continue;
            }
            ssize_t n = ::read(fd, block.data(), block.size());
            if (n <= 0) {
                break;
            }
            bytes.append(block.data(), static_cast<size_t>(n));
            received += static_cast<size_t>(n);
        }
        // Keeps the read end open until the test is done; closing it earlier would make any
        // further write by the download fail.
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd >= 0) {
            ::close(fd);
        }
    });
    auto download = start(server.url("/p/big.db"), "");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Only work that has been posted is run, and the virtual clock is never advanced. The bytes
    // must therefore arrive through write completions alone, within 20 s of real time.
    while (received < kBig && std::chrono::steady_clock::now() < deadline) {
        loop.waitForPosted(30);
    }
    EXPECT_EQ(received.load(), kBig) << "the download stalled with bytes waiting";
    EXPECT_EQ(download->retryCount(), 0);
    download->close();
    // The reader leaves its loops only when told to, so `stop` has to be set before join(), and
    // `bytes` may be read only after it.
    stop = true;
    reader.join();
    EXPECT_TRUE(bytes == ContentServer::patternBytes(0, kBig));
}

// The local server's validators: If-Range that names the file keeps the range, anything else
// brings the whole file.
TEST_F(DownloadTest, TheContentServerHonoursIfRange) {
    // Asks for the file from byte 10 and returns the status with the entity tag. A 206 means the
    // range was kept, a 200 that the whole file was sent.
    auto status = [&](const std::string& ifRange) {
        platform::HttpStream stream(loop);
        int code = 0;
        std::string etag;
        stream.addEventListener(platform::HttpStatusEvent::HTTP_RESPONSE_STATUS, [&](platform::Event& e) {
            auto& s = static_cast<platform::HttpStatusEvent&>(e);
            code = s.status;
            etag = s.headers.find("ETag") ? *s.headers.find("ETag") : "";
            // The headers hold everything needed, so the stream is closed without reading the
            // body.
            stream.close();
        });
        platform::HttpRequest request;
        request.url = server.url(kPrimary);
        request.headers.add("Range", "bytes=10-");
        if (!ifRange.empty()) {
            request.headers.add("If-Range", ifRange);
        }
        EXPECT_TRUE(stream.load(request).ok());
        pumpUntil(loop, [&] { return code != 0; });
        return std::make_pair(code, etag);
    };
    const auto [plain, etag] = status("");
    EXPECT_EQ(plain, 206);
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(status(etag).first, 206);
    EXPECT_EQ(status("\"other\"").first, 200);
    // The weak form of the right tag does not count: If-Range calls for a strong comparison, so
    // the whole file comes back.
    EXPECT_EQ(status("W/" + etag).first, 200);
    EXPECT_EQ(status("Thu, 01 Jan 1970 00:00:00 GMT").first, 200);
}

}  // namespace
}  // namespace appdata
