/*
 * Runs queries through an asynchronous SQLite connection and checks the order, errors and
 * cancellation of its completions. Requests are queued without waiting for the open, and their
 * callbacks run when the test pumps the event loop, so a test must keep pumping until its results
 * are in. The callbacks append to a list or set a flag, which the test then checks. Closing a
 * connection must drop whatever has not been delivered yet.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "PackFixture.h"
#include "platform/sqlite/AsyncSqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/TempFolder.h"

namespace platform {
namespace {

class AsyncSqlConnectionTest : public ::testing::Test {
  protected:
    // The two packs share no file name, so a row shows which database it came from.
    void SetUp() override {
        ASSERT_TRUE(makePack(tmp / "s1.db", {{"a.swf", "swf", Bytes{1}}, {"a.mp3", "mp3", Bytes{2}}}));
        ASSERT_TRUE(makePack(tmp / "s2.db", {{"b.swf", "swf", Bytes{3}}}));
    }
    // Pumps the loop for at most 200 rounds, so a completion that never comes fails the test
    // instead of hanging it. The last call of done() also counts what the final round delivered.
    template <class F>
    bool waitUntil(F done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            loop.waitForPosted(25);
        }
        return done();
    }
    // Lets every completion still in flight arrive (or not).
    void settle() {
        // Goes on as long as a wait reports posted work, and stops at the first one that finds
        // none.
        while (loop.waitForPosted(100)) {
        }
        loop.advance(10);
    }

    // Connections take this loop by reference. They are locals of the test bodies, so they are
    // gone before the fixture destroys the loop and the folder.
    EventLoop loop{std::make_unique<VirtualClock>()};
    TempFolder tmp;
};

TEST_F(AsyncSqlConnectionTest, OpenThenQueryCompleteOnTheLoopInOrder) {
    AsyncSqlConnection db(loop);
    std::vector<std::string> seen;
    db.openReadOnly(tmp / "s1.db", [&](Status s) { seen.push_back(s.ok() ? "open" : s.error().code); });
    db.query("SELECT filename, filedata FROM serie WHERE filename = ? OR filename = ?", {"a.swf", "a.mp3"},
             [&](Result<SqlRows> rows) {
                 ASSERT_TRUE(rows.ok()) << rows.error().describe();
                 seen.push_back("rows:" + std::to_string(rows->size()));
             });
    // The loop has not been pumped yet, so even an open that has already finished must not have
    // called back.
    EXPECT_TRUE(seen.empty()) << "nothing completes synchronously";
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "rows:2"}));
}

TEST_F(AsyncSqlConnectionTest, AFailedOpenFailsItsQueriesWithTheSameError) {
    // 2048 question marks make a file that exists but lacks the SQLite header, so the failure
    // concerns the content and not a missing path.
    ASSERT_TRUE(FileSystem::writeText(tmp / "s9.db", std::string(2048, '?')).ok());
    AsyncSqlConnection db(loop);
    std::vector<std::string> seen;
    db.openReadOnly(tmp / "s9.db", [&](Status s) { seen.push_back(s.ok() ? "open" : s.error().code); });
    db.query("SELECT filedata FROM serie", {},
             [&](Result<SqlRows> rows) { seen.push_back(rows.ok() ? "rows" : rows.error().code); });
    // Waiting for two entries proves that the query queued behind the failed open is answered too,
    // not silently dropped.
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"not-a-database", "not-a-database"}));
}

TEST_F(AsyncSqlConnectionTest, ACheckOnTheOpenedDatabaseCanFailTheOpen) {
    for (bool passes : {true, false}) {
        SCOPED_TRACE(passes);
        AsyncSqlConnection db(loop);
        std::vector<std::string> seen;
        // The last argument is a check that gets the opened connection and whose status decides
        // the open. With "bad-pack" both the open and the query queued after it report that code.
        db.openReadOnly(
            tmp / "s1.db", [&](Status s) { seen.push_back(s.ok() ? "open" : s.error().code); }, {},
            [&](SqlConnection& opened) {
                EXPECT_TRUE(opened.query("SELECT count(*) FROM serie").ok())
                    << "the check reads the database";
                return passes ? Status::success() : Status::failure("bad-pack");
            });
        db.query("SELECT filename FROM serie", {},
                 [&](Result<SqlRows> rows) { seen.push_back(rows.ok() ? "rows" : rows.error().code); });
        ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
        const std::vector<std::string> expected = passes ? std::vector<std::string>{"open", "rows"}
                                                         : std::vector<std::string>{"bad-pack", "bad-pack"};
        EXPECT_EQ(seen, expected);
    }
}

// The media loader closes the connection of an earlier slide and opens the next one on the
// same object: nothing of the earlier request may arrive, least of all as the newer one's rows.
TEST_F(AsyncSqlConnectionTest, CloseCancelsSoNoOldRowsReachANewerRequest) {
    AsyncSqlConnection db(loop);
    std::vector<std::string> seen;
    // Makes a callback that logs its tag and the first cell of the first row, such as "old:a.swf",
    // or "-" for an error or no rows. The tag is captured by value because record() has returned
    // by the time the callback runs.
    auto record = [&](std::string tag) {
        return [&seen, tag](Result<SqlRows> rows) {
            seen.push_back(tag + ":" + (rows.ok() && !rows->empty() ? rows->rows[0][0].text() : "-"));
        };
    };
    for (int round = 0; round < 20; ++round) {
        db.openReadOnly(tmp / "s1.db", [&](Status) { seen.push_back("old-open"); });
        db.query("SELECT filename FROM serie WHERE filename = ?", {"a.swf"}, record("old"));
        // Odd rounds pump once, so old completions may arrive before close(). Even rounds close
        // without pumping, so there any old entry is an error.
        if (round % 2) {
            loop.waitForPosted(5);
        }
        db.close();
        db.openReadOnly(tmp / "s2.db", [](Status) {});
        db.query("SELECT filename FROM serie WHERE filename = ?", {"b.swf"}, record("new"));
        ASSERT_TRUE(waitUntil([&] { return !seen.empty() && seen.back() == "new:b.swf"; }));
        db.close();
        // Gives stray completions time to arrive before the list is judged; without it a late one
        // could slip into the next round.
        settle();
        for (const auto& s : seen) {
            EXPECT_TRUE(s == "new:b.swf" || (round % 2 && (s == "old-open" || s == "old:a.swf"))) << s;
        }
        // What arrived before close() is fine; nothing of "old" arrives after the new open.
        auto newAt = std::find(seen.begin(), seen.end(), "new:b.swf");
        // Counts from the first new row onwards, so an old row delivered before close() is not
        // held against the round.
        EXPECT_EQ(std::count(newAt, seen.end(), "old:a.swf"), 0);
        seen.clear();
    }
}

TEST_F(AsyncSqlConnectionTest, CloseInterruptsARunningQuery) {
    auto start = std::chrono::steady_clock::now();
    bool completed = false;
    {
        AsyncSqlConnection db(loop);
        db.openReadOnly(tmp / "s1.db", [](Status) {});
        // The recursion has no end condition, so count(*) never returns by itself and only an
        // interrupt can end the query.
        db.query("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c", {},
                 [&](Result<SqlRows>) { completed = true; });
        // Leaves the query time to start, so that close() meets it running and not still queued.
        loop.waitForPosted(100);
        db.close();
    }
    settle();
    EXPECT_FALSE(completed);
    // Measured with the steady clock because the loop runs on a virtual one. The block above also
    // destroys the connection, so a destructor stuck on the query would show here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace platform
