/*
 * Builds small SQLite packs from literal SQL, most of them wrong in one way, and checks how the
 * probe and the folder check answer. The helpers nest: a Value is encoded as AMF3, written as a
 * blob literal and placed in the INSERT of a serie.xml row. A refused pack must give the expected
 * error code, stay on disk through the probe alone, and be deleted by the folder check. The last
 * test sends good packs through the same two calls and expects them kept. The packs lie in the
 * temporary folder that the fixture puts in AppData::fileDirectory.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "platform/data/Amf3Writer.h"
#include "platform/data/Value.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/PackFolder.h"

namespace {

using appdata::AppData;
using appdata::PackCheck;
using appdata::PackFolder;
using platform::Value;

const char* kTable = "CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)";
// A series that passes the probe: one slide numbered 1, right letter A, two filled answers. The
// broken cases cut or wrap this text, so it must stay valid itself, or they would fail for another
// reason than the one they name.
const std::string kSerie =
    R"(<morvanixml><info themes="L"/><diapo nodiapo="1" diapoid="l-1" themecode="L" brps="A">)"
    R"(<q txt="Je passe" A="OUI" B="NON" C="" D=""/></diapo></morvanixml>)";

// The SQL literal of a blob.
std::string blobLiteral(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string literal = "x'";
    for (uint8_t byte : bytes) {
        // The high half of the byte comes first, so 0x8F gives "8F". Each byte gives exactly two
        // digits, and no bytes give the literal x''.
        literal += digits[byte >> 4];
        literal += digits[byte & 15];
    }
    return literal + "'";
}

std::string amf3(const Value& value) {
    return blobLiteral(platform::Amf3Writer::encode(value).valueOr({}));
}

// The literal goes into the statement as it is, so callers pass a whole SQL expression, either
// x'..' or NULL. The length column stays 0 for good packs too: the probe does not need it to match
// the blob.
std::string xmlRow(const std::string& literal) {
    return "INSERT INTO serie VALUES ('serie.xml', 'xml', 0, " + literal + ")";
}

class PackCheckTest : public PackFixture {
  protected:
    void SetUp() override {
        // The base class runs first because it creates _root, from which usePackFolder makes its
        // path, and because it resets AppData, which would wipe a mode set earlier.
        PackFixture::SetUp();
        usePackFolder();
        AppData::modeSerie = "base";
    }

    // Checks s5.db as the shell does before a quiz: refused, with the given error, and deleted.
    void expectRefusedAndDeleted(const std::vector<std::string>& statements, const std::string& code) {
        makeDatabase("s5.db", statements);
        // The probe goes before checkDbSerie, which deletes the file and would leave nothing to
        // probe. The ASSERT on the next line ends the helper when the pack passes, since there is
        // then no error to read.
        platform::Status probed = PackCheck::probe(inPacks("s5.db"), PackCheck::Contents::Series);
        ASSERT_FALSE(probed.ok());
        EXPECT_EQ(probed.error().code, code) << probed.error().message;
        EXPECT_FALSE(probed.error().message.empty());
        EXPECT_TRUE(packExists("s5.db")) << "the probe alone deletes nothing";
        EXPECT_FALSE(PackFolder::checkDbSerie(5));
        EXPECT_FALSE(packExists("s5.db"));
        // Offered for download again.
        const std::vector<Value> missing = PackFolder::getTestsListToDL().valueOr({});
        // The list mixes whole numbers with text ids such as p1, so the type is tested before the
        // number is read.
        EXPECT_TRUE(std::any_of(missing.begin(), missing.end(),
                                [](const Value& id) { return id.isInteger() && id.asInt64() == 5; }));
    }
};

// A pack never runs SQL of its own: a view, a trigger, a virtual table or a generated column
// anywhere in the schema refuses the pack before any read, so an endless view or one that yields
// huge rows costs nothing.
TEST_F(PackCheckTest, APackWithSqlOfItsOwnIsRefusedAndDeleted) {
    // Paired below with a trigger or a view. Table and row are then valid on their own, so the
    // refusal can only come from the extra schema entry.
    const std::string good = xmlRow(amf3(Value(kSerie)));
    // The recursion has no end condition. A probe that scanned these rows would hang the test
    // instead of failing it.
    const std::string endless =
        "CREATE VIEW serie AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
        "SELECT 'serie.xml' AS filename, 'xml' AS filetype, 0 AS filelength, x'00' AS filedata FROM c";
    // 100 rows of 50,000,000 bytes each, 5 GB in all if read, from a file that stores little more
    // than the view's text.
    const std::string huge =
        "CREATE VIEW serie AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100) "
        "SELECT 'serie.xml' AS filename, 'xml' AS filetype, 0 AS filelength, zeroblob(50000000) AS filedata "
        "FROM c";
    struct Case {
        const char* what;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {"serie is a view over a table",
         {"CREATE TABLE files (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)",
          "CREATE VIEW serie AS SELECT * FROM files"}},
        {"an endless view", {endless}},
        {"a view of huge rows", {huge}},
        {"a trigger beside a good table",
         {kTable, good, "CREATE TRIGGER t AFTER INSERT ON serie BEGIN SELECT 1; END"}},
        {"a view beside a good table", {kTable, good, "CREATE VIEW other AS SELECT 1"}},
        {"a generated column of huge values",
         {"CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, "
          "filedata BLOB AS (zeroblob(50000000)) VIRTUAL)",
          "INSERT INTO serie (filename, filetype, filelength) VALUES ('serie.xml', 'xml', 0)"}},
        {"a virtual table",
         {"CREATE VIRTUAL TABLE serie USING fts5(filename, filetype, filelength, filedata)"}},
    };
    // The cases share the name s5.db, so each relies on the one before having been deleted: a
    // table left over would make the next CREATE fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedAndDeleted(c.statements, "bad-pack");
    }
}

// The probe reads the series XML the way the quiz launcher does: a pack that opens but cannot
// be played is damaged.
TEST_F(PackCheckTest, APackWithABrokenSeriesXmlIsRefusedAndDeleted) {
    // Wraps the given slides in a good root and info element, so that the slides are the only
    // thing wrong.
    auto serieWith = [](const std::string& diapo) {
        return amf3(Value(R"(<morvanixml><info themes="L"/>)" + diapo + "</morvanixml>"));
    };
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* code;
    };
    // The code tells how far the probe got: no row of type xml, a blob that does not decode to
    // text, or text that is no playable series. The string cut short keeps x' and 38 digits, 19
    // whole bytes, so the SQL stays valid and only the AMF3 ends early. The last case shows that a
    // good second row does not make up for a broken first one.
    const Case cases[] = {
        {"no xml row", {"INSERT INTO serie VALUES ('q1.mp3', 'mp3', 1, x'00')"}, "no-xml-row"},
        {"a null blob", {xmlRow("NULL")}, "bad-xml-row"},
        {"random bytes", {xmlRow("x'8F3A11C0FFEE'")}, "bad-xml-row"},
        {"an AMF3 number", {xmlRow(amf3(Value(12)))}, "bad-xml-row"},
        {"an AMF3 string cut short", {xmlRow(amf3(Value(kSerie)).substr(0, 40) + "'")}, "bad-xml-row"},
        {"text that is not XML", {xmlRow(amf3(Value("pas du XML")))}, "bad-serie"},
        {"XML cut short", {xmlRow(amf3(Value(kSerie.substr(0, kSerie.size() / 2))))}, "bad-serie"},
        {"a document type", {xmlRow(amf3(Value("<!DOCTYPE x [<!ENTITY a 'b'>]>" + kSerie)))}, "bad-serie"},
        {"no slide", {xmlRow(serieWith(""))}, "bad-serie"},
        {"question numbers that skip",
         {xmlRow(serieWith(R"(<diapo nodiapo="2" brps="A"><q A="OUI" B="NON"/></diapo>)"))},
         "bad-serie"},
        {"right letters out of range",
         {xmlRow(serieWith(R"(<diapo nodiapo="1" brps="E"><q A="OUI" B="NON"/></diapo>)"))},
         "bad-serie"},
        {"the first row broken, the second good",
         {xmlRow(amf3(Value("<morvanixml>"))), xmlRow(amf3(Value(kSerie)))},
         "bad-serie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> statements = {kTable};
        statements.insert(statements.end(), c.rows.begin(), c.rows.end());
        expectRefusedAndDeleted(statements, c.code);
    }
}

TEST_F(PackCheckTest, AGoodPackPassesAndIsKept) {
    struct Case {
        const char* what;
        std::string row;
    };
    const Case cases[] = {
        {"the series XML as an AMF3 string", xmlRow(amf3(Value(kSerie)))},
        {"the series XML as an AMF3 XML value", xmlRow(amf3(Value::xml(kSerie, true)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index shows that not every extra schema entry refuses a pack: unlike a view or a
        // trigger, it is allowed.
        makeDatabase("s5.db", {kTable, c.row, "CREATE INDEX byName ON serie (filename)"});
        EXPECT_TRUE(PackCheck::probe(inPacks("s5.db"), PackCheck::Contents::Series, true).ok());
        EXPECT_TRUE(PackFolder::checkDbSerie(5));
        EXPECT_TRUE(packExists("s5.db"));
        // Nothing deletes a good pack, so it is removed by hand before the next case creates its
        // table in a file of the same name.
        ASSERT_TRUE(platform::FileSystem::removeFile(inPacks("s5.db")).ok());
    }
    // The lesson pack holds no series XML.
    makeDatabase("scours.cdb", {kTable, "INSERT INTO serie VALUES ('page1\\a.mp3', 'mp3', 1, x'00')"});
    // One file, two answers: as lessons it needs no xml row, as a series it lacks one. The caller
    // must therefore name the right contents.
    EXPECT_TRUE(PackCheck::probe(inPacks("scours.cdb"), PackCheck::Contents::Lessons, true).ok());
    EXPECT_FALSE(PackCheck::probe(inPacks("scours.cdb"), PackCheck::Contents::Series).ok());
}

}  // namespace
