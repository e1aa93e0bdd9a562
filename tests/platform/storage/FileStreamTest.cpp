/*
 * Drives FileStream and TextFileLoader, which do their file work in the background and report
 * through an EventLoop. Listeners record the events into local vectors, and a test runs the loop
 * until enough have arrived. After close() a further wait shows that nothing comes late.
 */
#include <gtest/gtest.h>

#include "platform/storage/FileStream.h"
#include "platform/storage/TextFileLoader.h"
#include "platform/testing/TempFolder.h"

namespace platform {
namespace {

class FileStreamTest : public ::testing::Test {
  protected:
    // Runs worker completions until the predicate holds (bounded in real time).
    template <class F>
    bool waitUntil(F done) {
        // The bound makes a missing event a failed test and not a hang. The predicate is asked
        // once more after the loop, so one that comes true in the last round still counts.
        for (int i = 0; i < 200 && !done(); ++i) {
            loop.waitForPosted(25);
        }
        return done();
    }

    // Streams and loaders are locals of the test body, so they are destroyed before this loop they
    // were built on.
    EventLoop loop{std::make_unique<VirtualClock>()};
    TempFolder tmp;
};

TEST_F(FileStreamTest, AppendsInOrderWithAProgressEventAfterEachWrite) {
    std::string partial = tmp / "s12.tmp";
    // The file already has content, so the test can tell appending from truncating.
    ASSERT_TRUE(FileSystem::writeText(partial, "head:").ok());

    FileStream stream(loop);
    std::vector<uint64_t> pending;
    std::vector<uint64_t> totals;
    stream.addEventListener(OutputProgressEvent::OUTPUT_PROGRESS, [&](Event& e) {
        auto& progress = static_cast<OutputProgressEvent&>(e);
        pending.push_back(progress.bytesPending);
        totals.push_back(progress.bytesTotal);
    });
    stream.openAsync(partial);
    for (std::string chunk : {"one,", "two,", "three"}) {
        stream.writeBytes(Bytes(chunk.begin(), chunk.end()));
    }
    // The chunks have 4 + 4 + 5 = 13 bytes. Only an upper bound can be tested, since some may
    // already be written by now.
    EXPECT_LE(stream.bytesPending(), 13u);
    ASSERT_TRUE(waitUntil([&] { return pending.size() == 3; }));
    EXPECT_EQ(pending.back(), 0u);
    // The total counts what this stream was given, 13 bytes, and leaves out the 5 bytes of "head:"
    // that were there before.
    EXPECT_EQ(totals.back(), 13u);
    stream.close();
    EXPECT_EQ(FileSystem::readText(partial).valueOr(""), "head:one,two,three");
}

TEST_F(FileStreamTest, CloseFlushesTheQueueAndNothingFollows) {
    std::string partial = tmp / "fresh.tmp";
    FileStream stream(loop);
    int events = 0;
    stream.addEventListener(OutputProgressEvent::OUTPUT_PROGRESS, [&](Event&) { ++events; });
    stream.openAsync(partial);
    // Eight chunks of 256 KiB make 2 MiB, so that close() probably still finds writes in the
    // queue.
    const Bytes chunk(256 * 1024, 0x5A);
    for (int i = 0; i < 8; ++i) {
        stream.writeBytes(chunk);
    }
    // The loop has not run since openAsync, so any progress so far can only be waiting in it,
    // undelivered.
    stream.close();
    // The file exists and holds everything the moment close() returns.
    EXPECT_EQ(FileSystem::size(partial).valueOr(0), 8u * chunk.size());
    EXPECT_FALSE(stream.isOpen());
    loop.waitForPosted(50);
    // The wait and the advance give a late event every chance to arrive before the count is
    // checked.
    loop.advance(1000);
    EXPECT_EQ(events, 0) << "progress posted before close() must not arrive after it";
}

TEST_F(FileStreamTest, AnOpenFailureSendsOneIoErrorAndDropsTheWrites) {
    FileStream stream(loop);
    std::vector<std::string> seen;
    stream.addEventListener(IoErrorEvent::IO_ERROR,
                            [&](Event& e) { seen.push_back("error:" + static_cast<IoErrorEvent&>(e).code); });
    stream.addEventListener(OutputProgressEvent::OUTPUT_PROGRESS,
                            [&](Event&) { seen.push_back("progress"); });
    // The parent folders are missing and openAsync does not create them, unlike
    // FileSystem::writeText.
    stream.openAsync(tmp / "no/such/folder/s1.tmp");
    // Queued before the failure is known here, as the error arrives only through the loop.
    stream.writeBytes(Bytes{1, 2, 3});
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    // Waits again after the first event, so that a second error or a progress event for the
    // dropped write would be recorded too.
    loop.waitForPosted(50);
    EXPECT_EQ(seen, std::vector<std::string>{"error:not-found"});
    stream.close();
}

TEST_F(FileStreamTest, AFailedWriteSendsIoErrorWithTheCause) {
    // /dev/full is a Linux device that opens normally and fails each write with ENOSPC, which
    // separates a failed write from a failed open.
    if (!FileSystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    FileStream stream(loop);
    std::vector<std::string> seen;
    stream.addEventListener(IoErrorEvent::IO_ERROR, [&](Event& e) {
        auto& error = static_cast<IoErrorEvent&>(e);
        // The suffix is added only if the text carries the system's own message, so one string
        // checks both the code and the cause.
        seen.push_back(error.code +
                       (error.text.find("No space left") != std::string::npos ? " (cause)" : ""));
    });
    stream.addEventListener(OutputProgressEvent::OUTPUT_PROGRESS,
                            [&](Event&) { seen.push_back("progress"); });
    stream.openAsync("/dev/full");
    stream.writeBytes(Bytes(1000, 1));
    // A second write is queued behind the failing one; it must add neither another error nor a
    // progress event.
    stream.writeBytes(Bytes(1000, 2));
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    stream.close();
    EXPECT_EQ(seen, std::vector<std::string>{"no-space (cause)"});
}

TEST_F(FileStreamTest, TextLoaderCompletesWithTheTextOrAnIoError) {
    ASSERT_TRUE(FileSystem::writeText(tmp / "Assets4/p/get_panos_1.xml", "<panos/>").ok());
    TextFileLoader loader(loop);
    std::vector<std::string> seen;
    loader.addEventListener(Event::COMPLETE,
                            [&](Event& e) { seen.push_back("text:" + *e.dataAs<std::string>()); });
    loader.addEventListener(IoErrorEvent::IO_ERROR,
                            [&](Event& e) { seen.push_back("error:" + static_cast<IoErrorEvent&>(e).code); });
    loader.load(tmp / "Assets4/p/get_panos_1.xml");
    // Started without waiting for the first load: both must finish, and in the order they were
    // asked for.
    loader.load(tmp / "Assets4/p/get_panos_99.xml");
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"text:<panos/>", "error:not-found"}));
    // The failed second load leaves the text of the first in place.
    EXPECT_EQ(loader.text(), "<panos/>");

    loader.load(tmp / "Assets4/p/get_panos_1.xml");
    // Closed before the loop runs, so the result of this load must be dropped even if the file was
    // already read.
    loader.close();
    loop.waitForPosted(50);
    loop.advance(10);
    EXPECT_EQ(seen.size(), 2u) << "a closed loader sends nothing";
}

}  // namespace
}  // namespace platform
