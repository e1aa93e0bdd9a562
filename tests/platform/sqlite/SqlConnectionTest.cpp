/*
 * Builds small SQLite files in a temporary folder and checks what SqlConnection reads from them
 * and what it refuses. Most tests write their file with makePack, which uses a read-write
 * connection of its own, then reopen it read-only and query it. Failures are compared by their
 * string code and, in two tests, also by the engine's number taken from SqlError::engineCode. The
 * later tests cover file names taken from rows, damaged pages and the limits passed at open.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "PackFixture.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/sqlite/SqlError.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/testing/TempFolder.h"

namespace platform {
namespace {

// There is no ORDER BY, so the rows may come in any order; a reader has to go by the filename
// column and not by the row index.
const char* kQuestionRows =
    "SELECT filename, filetype, filelength, filedata FROM serie WHERE filename = ? OR filename = ? OR "
    "filename = ?";

class SqlConnectionTest : public ::testing::Test {
  protected:
    // Uses EXPECT and not ASSERT because the ASSERT macros return void, which a function returning
    // a string cannot do. A pack that could not be written therefore shows up again when the
    // caller opens the path.
    std::string pack() {
        std::string path = tmp / "s12.db";
        // Holds zero bytes and 0xFF, so a read that stops at NUL or expects UTF-8 would not give
        // back all five bytes.
        const Bytes amf = {0x0C, 0x07, 0x00, 0xFF, 0x00};
        // The mp3 row is passed as a std::string, so it is stored as text while the others are
        // blobs. Its length of 5 is spelled out because the plain literal would end at the
        // embedded NUL, after the 3 bytes of "ID3".
        EXPECT_TRUE(makePack(path, {
                                       {"serie12.xml", "xml", Bytes{0x06, 0x05, 'a', 'b'}},
                                       {"q1.swf", "swf", amf},
                                       {"q1_ar.swf", "swf", Bytes{1, 2, 3}},
                                       {"q1.mp3", "mp3", std::string("ID3\0\x01", 5)},
                                       {"q2.swf", "swf", Bytes{9}},
                                   }));
        return path;
    }
    TempFolder tmp;
};

TEST_F(SqlConnectionTest, ReadsTheRowsOfOneQuestionAsRawBytes) {
    auto db = SqlConnection::openReadOnly(pack());
    ASSERT_TRUE(db.ok()) << db.error().describe();
    auto rows = db->query(kQuestionRows, {"q1.swf", "q1_ar.swf", "q1.mp3"});
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    ASSERT_EQ(rows->size(), 3u);
    for (size_t i = 0; i < rows->size(); ++i) {
        std::string name = rows->at(i, "filename").text();
        const SqlValue& data = rows->at(i, "filedata");
        // makePack took filelength from the size of the same value, so both sides must agree: 5
        // for q1.swf, 3 for q1_ar.swf and 5 for q1.mp3.
        EXPECT_EQ(rows->at(i, "filelength").toInt(), static_cast<int64_t>(data.view().size()));
        if (name == "q1.swf") {
            EXPECT_EQ(data.type(), SqlValue::Type::Blob);
            EXPECT_EQ(data.bytes(), (Bytes{0x0C, 0x07, 0x00, 0xFF, 0x00}));
        } else if (name == "q1.mp3") {
            // A text value keeps its bytes, embedded NUL included.
            EXPECT_EQ(data.type(), SqlValue::Type::Text);
            EXPECT_EQ(data.text(), std::string("ID3\0\x01", 5));
        }
    }
    // A value is only ever a parameter: SQL in it matches nothing.
    auto injected = db->query(kQuestionRows, {"x' OR '1'='1", "", ""});
    ASSERT_TRUE(injected.ok());
    EXPECT_TRUE(injected->empty());

    auto stmt = db->prepare("SELECT filedata FROM serie WHERE filetype = :type");
    ASSERT_TRUE(stmt.ok());
    ASSERT_TRUE(stmt->bind(":type", "xml").ok());
    // A step yields true while there is a row and false at the end. The fallbacks are the opposite
    // of what is expected, here false and below true, so a step that fails with an error cannot
    // pass for either answer.
    ASSERT_TRUE(stmt->step().valueOr(false));
    EXPECT_EQ(stmt->columnBytes(0), (Bytes{0x06, 0x05, 'a', 'b'}));
    EXPECT_FALSE(stmt->step().valueOr(true));
    EXPECT_EQ(stmt->bind(":nope", 1).error().code, "bad-parameter");
}

TEST_F(SqlConnectionTest, FailuresAreToldApart) {
    // 4096 letters x carry no SQLite header, so the file exists and can be read but is no
    // database.
    ASSERT_TRUE(FileSystem::writeText(tmp / "s5.db", std::string(4096, 'x')).ok());
    // The packs with another schema get no rows, because makePack's INSERT names four columns that
    // these tables do not have.
    ASSERT_TRUE(makePack(tmp / "other.db", {}, "CREATE TABLE autre (a)"));
    ASSERT_TRUE(makePack(tmp / "columns.db", {}, "CREATE TABLE serie (filename TEXT)"));
    // A case with an empty sql expects the open itself to fail; the others must open well and fail
    // in the query.
    struct Case {
        std::string file;
        std::string sql;
        std::string code;
        // SQLite's primary result code, such as 26 for a file that is no database or 8 for a write
        // on a read-only connection.
        int engineCode;
    };
    const Case cases[] = {
        {"s5.db", "", "not-a-database", 26},
        {"absent.db", "", "cant-open", 14},
        {"other.db", "SELECT filedata FROM serie WHERE filetype = 'xml'", "no-such-table", 1},
        {"columns.db", "SELECT filedata FROM serie WHERE filetype = 'xml'", "no-such-column", 1},
        {"other.db", "SELECT load_extension('/tmp/x.so')", "sql", 1},
        {"other.db", "ATTACH 'elsewhere.db' AS e", "sql", 1},
        {"other.db", "INSERT INTO autre VALUES (1)", "read-only", 8},
        {"other.db", "SELECT 1; DROP TABLE autre", "sql", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.sql);
        auto db = SqlConnection::openReadOnly(tmp / c.file);
        Error error;
        if (c.sql.empty()) {
            // The refusal has to come from openReadOnly and not from the first query, although
            // SQLite by itself reads the file header only when it first needs it.
            ASSERT_FALSE(db.ok());
            error = db.error();
        } else {
            ASSERT_TRUE(db.ok()) << db.error().describe();
            auto rows = db->query(c.sql);
            ASSERT_FALSE(rows.ok());
            error = rows.error();
        }
        EXPECT_EQ(error.code, c.code) << error.message;
        // SQLite's extended codes keep the primary code in their low 8 bits: 526 & 0xFF is 14, a
        // cause of cant-open. The expected side is masked as well, so that -1 becomes 255 on both
        // sides.
        EXPECT_EQ(SqlError::engineCode(error) & 0xFF, c.engineCode & 0xFF) << error.message;
    }
    EXPECT_FALSE(FileSystem::exists(tmp / "absent.db")) << "a read-only open never creates a file";
    // The / binds tighter than the +, so the name is "file:" followed by the full path and the
    // query part. other.db exists, so this open could succeed only if the name were read as an
    // SQLite URI, whose mode=rw asks for write access.
    EXPECT_FALSE(SqlConnection::openReadOnly("file:" + tmp / "other.db?mode=rw").ok());
}

TEST_F(SqlConnectionTest, ABlobOfTheWrongTypeIsNoBytes) {
    // SQLite converts nothing stored in a column declared BLOB, so the integer and the null stay
    // what they are.
    ASSERT_TRUE(makePack(tmp / "s7.db", {{"q1.swf", "swf", int64_t{42}}, {"q2.swf", "swf", nullptr}}));
    auto db = SqlConnection::openReadOnly(tmp / "s7.db");
    ASSERT_TRUE(db.ok());
    auto rows = db->query("SELECT filedata FROM serie ORDER BY filename");
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows->rows[0][0].type(), SqlValue::Type::Integer);
    // SQLite's own blob accessor would turn the integer 42 into the two characters "42"; bytes()
    // must give nothing instead.
    EXPECT_TRUE(rows->rows[0][0].bytes().empty());
    EXPECT_TRUE(rows->rows[1][0].isNull());
}

// A video row names the file it is written to; a name that tries to leave the video folder is
// refused and nothing is written anywhere.
TEST_F(SqlConnectionTest, AHostileFileNameFromAPackNeverBecomesAPath) {
    ASSERT_TRUE(makePack(tmp / "s3.db",
                         {{"../../etc/passwd", "mp4", Bytes{1, 2, 3}}, {"../s3.db", "mp4", Bytes{4}}}));
    ASSERT_TRUE(FileSystem::createDirectories(tmp / "db/v").ok());
    auto db = SqlConnection::openReadOnly(tmp / "s3.db");
    ASSERT_TRUE(db.ok());
    auto rows = db->query("SELECT filename, filedata FROM serie WHERE filetype = ?", {"mp4"});
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 2u);
    // Both names are refused before any write. From db/v, "../s3.db" would otherwise lead to
    // db/s3.db, one folder above the videos.
    for (size_t i = 0; i < rows->size(); ++i) {
        auto target = Path::childOf(tmp / "db/v", rows->at(i, "filename").text());
        ASSERT_FALSE(target.ok());
        EXPECT_EQ(target.error().code, "bad-name");
    }
    // The fallback is a list with one entry, so a listing that fails cannot be taken for an empty
    // folder.
    EXPECT_TRUE(FileSystem::list(tmp / "db/v").valueOr({"?"}).empty());
    EXPECT_EQ(FileSystem::list(tmp.path()).valueOr({}), (std::vector<std::string>{"db", "s3.db"}));
}

TEST_F(SqlConnectionTest, QuickCheckFindsADamagedFile) {
    std::string path = pack();
    {
        auto db = SqlConnection::openReadWrite(path);
        ASSERT_TRUE(db.ok());
        // Adds a second b-tree to the file, so that there are index pages beside the table's own.
        ASSERT_TRUE(db->execute("CREATE INDEX byname ON serie (filename)").ok());
        for (int i = 0; i < 300; ++i) {
            // The integer goes into a TEXT column, which stores 7 as "7". The 300 blobs of 100
            // bytes add at least 30000 bytes, enough pages for the damage below.
            ASSERT_TRUE(
                db->execute("INSERT INTO serie VALUES (?, 'swf', 1, zeroblob(100))", {int64_t{i}}).ok());
        }
    }
    auto healthy = SqlConnection::openReadOnly(path);
    ASSERT_TRUE(healthy.ok());
    EXPECT_TRUE(healthy->quickCheck().ok());
    // Closed before the file is rewritten, so no connection is left open on bytes that change
    // beneath it.
    healthy->close();

    // Scribble over the index pages (the schema on page 1 stays readable).
    auto bytes = FileSystem::readBytes(path).valueOr({});
    // The damage starts at 4096 * 3 = 12288, which is page 4 when pages have 4096 bytes. A file
    // larger than 16384 bytes has that whole page and more to damage.
    ASSERT_GT(bytes.size(), 16384u);
    for (size_t i = 4096 * 3; i < bytes.size(); i += 7) {
        // The cast keeps the low 8 bits: offset 12288 gets 0 and offset 12295 gets 217, so the
        // pattern varies within a page.
        bytes[i] = static_cast<uint8_t>(i * 31);
    }
    ASSERT_TRUE(FileSystem::writeBytes(path, bytes).ok());
    auto damaged = SqlConnection::openReadOnly(path);
    // Opening still works because page 1 is whole, so a successful open says nothing about the
    // other pages; quickCheck has to find the damage.
    ASSERT_TRUE(damaged.ok()) << damaged.error().describe();
    Status check = damaged->quickCheck();
    ASSERT_FALSE(check.ok());
    EXPECT_EQ(check.error().code, "corrupt");
    EXPECT_EQ(SqlError::engineCode(check.error()) & 0xFF, 11);
}

// What a file's own SQL costs is bounded: a statement past its deadline stops with "timeout",
// a value past the length limit and rows past the result limit with "too-big", and views and
// triggers in the schema do not run.
TEST_F(SqlConnectionTest, LimitsHoldWhateverTheFileHolds) {
    ASSERT_TRUE(makePack(tmp / "s4.db", {{"a", "swf", Bytes(1000, 1)}, {"b", "swf", Bytes(1000, 2)}}));
    {
        // The view needs a read-write connection to be created. CREATE VIEW only stores the text,
        // so its endless recursion does not run here.
        auto db = SqlConnection::openReadWrite(tmp / "s4.db");
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->execute("CREATE VIEW endless AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                "SELECT x + 1 FROM c) SELECT x FROM c")
                        .ok());
    }
    SqlLimits limits;
    limits.statementTime = std::chrono::milliseconds(100);
    limits.maxValueBytes = 10000;
    // One filedata of 1000 bytes fits in 1500, the two together do not. Each stays under
    // maxValueBytes, so the two limits are tested apart.
    limits.maxResultBytes = 1500;
    auto db = SqlConnection::openReadOnly(tmp / "s4.db", limits);
    ASSERT_TRUE(db.ok()) << db.error().describe();
    struct Case {
        const char* sql;
        // Null where any error will do, since the engine's wording decides the code for the view.
        const char* code;
    };
    const Case cases[] = {
        {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c", "timeout"},
        {"SELECT zeroblob(20000)", "too-big"},
        {"SELECT filedata FROM serie", "too-big"},
        // Views do not run at all (the engine names what the view reads as missing).
        {"SELECT count(*) FROM endless", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rows = db->query(c.sql);
        ASSERT_FALSE(rows.ok());
        if (c.code) {
            EXPECT_EQ(rows.error().code, c.code) << rows.error().message;
        }
    }
    // The deadline is per statement: the connection goes on serving.
    auto rows = db->query("SELECT filedata FROM serie WHERE filename = 'a'");
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    // These 1000 bytes fit only if the result limit starts afresh for each query and does not
    // count what the refused query had read.
    EXPECT_EQ(rows->rows[0][0].view().size(), 1000u);
}

}  // namespace
}  // namespace platform
