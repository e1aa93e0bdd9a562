/*
 * Decides whether a pack file can be used, and deletes one whose content is at fault. open gives
 * out a connection only once checkSchema has passed. probe reads the pack through SeriePack and
 * stops at the first failure; probeOrDelete runs it and lets isDamage choose, by error code alone,
 * between deleting the file and keeping it.
 */
#include "src/appdata/PackCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/core/TraceLog.h"
#include "platform/sqlite/SqlError.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/DataError.h"
#include "src/appdata/SeriePack.h"
#include "src/qcmdata/SerieXml.h"

namespace appdata {

namespace {

platform::Error badPack(const std::string& what) {
    return platform::Error{DataError::BAD_PACK, what};
}

}  // namespace

// Built once, on the first call, so the reference stays valid for later callers. One value may
// take 64 MiB, a whole result 128 MiB and one statement 5 s.
const platform::SqlLimits& PackCheck::limits() {
    static const platform::SqlLimits packLimits = [] {
        platform::SqlLimits limits;
        limits.maxValueBytes = 64 * 1024 * 1024;
        limits.maxResultBytes = 128LL * 1024 * 1024;
        limits.statementTime = std::chrono::milliseconds(5000);
        return limits;
    }();
    return packLimits;
}

platform::Result<platform::SqlConnection> PackCheck::open(const std::string& path) {
    platform::Result<platform::SqlConnection> db = platform::SqlConnection::openReadOnly(path, limits());
    if (!db) {
        return db.error();
    }
    // The check comes before the connection is handed out, so a caller that gets one can rely on
    // "serie" being a plain table.
    if (platform::Status schema = checkSchema(*db); !schema) {
        return schema.error();
    }
    return db;
}

platform::Status PackCheck::checkSchema(platform::SqlConnection& db) {
    // The schema table is a table of the file format itself: reading it runs nothing.
    platform::Result<platform::SqlRows> entries = db.query("SELECT type, name, sql FROM sqlite_schema");
    if (!entries) {
        return entries.error();
    }
    bool hasSerie = false;
    for (const std::vector<platform::SqlValue>& entry : entries->rows) {
        const std::string type = entry[0].text();
        const std::string name = entry[1].text();
        if (type == "view" || type == "trigger") {
            return badPack("the pack's schema holds the " + type + " \"" + name + "\"");
        }
        if (name == "serie") {
            if (type != "table") {
                return badPack("\"serie\" is a " + type + ", not a table");
            }
            // A virtual table reads through a module of its own.
            std::string sql = entry[2].text();
            std::transform(sql.begin(), sql.end(), sql.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            // SQLite keeps the text of the statement that made the table. For a virtual table it
            // begins with CREATE VIRTUAL TABLE, which fails this prefix test; rfind with position
            // 0 looks only at the start.
            if (sql.rfind("CREATE TABLE", 0) != 0) {
                return badPack("\"serie\" is not a plain table");
            }
            hasSerie = true;
        }
    }
    if (!hasSerie) {
        return platform::Error{platform::SqlError::NO_SUCH_TABLE, "the pack has no table \"serie\""};
    }
    // A generated column computes its value on every read.
    platform::Result<platform::SqlRows> columns =
        db.query("SELECT name, hidden FROM pragma_table_xinfo('serie')");
    if (!columns) {
        return columns.error();
    }
    for (const std::vector<platform::SqlValue>& column : columns->rows) {
        // SQLite reports 0 for an ordinary column and 2 or 3 for a generated one, so any other
        // value than 0 refuses the pack.
        if (column[1].toInt() != 0) {
            return badPack("the column \"" + column[0].text() + "\" of \"serie\" is generated");
        }
    }
    return platform::Status::success();
}

platform::Status PackCheck::probe(const std::string& path, Contents contents, bool quickCheck) {
    platform::Result<SeriePack> pack = SeriePack::open(path);
    if (!pack) {
        return pack.error();
    }
    if (contents == Contents::Series) {
        platform::Result<std::string> text = pack->serieXml();
        if (!text) {
            return text.error();
        }
        // Only the success of the parse counts; its result is dropped. The error is wrapped as
        // BAD_SERIE, a code isDamage lists, so probeOrDelete deletes a pack whose XML does not
        // parse.
        if (platform::Result<qcmdata::SerieXml> serie = qcmdata::SerieXml::parse(*text); !serie) {
            return platform::Error{DataError::BAD_SERIE, "the series XML: " + serie.error().describe()};
        }
    } else if (platform::Result<platform::SqlRows> rows = pack->xmlRows(); !rows) {
        return rows.error();
    }
    if (quickCheck) {
        return pack->quickCheck();
    }
    return platform::Status::success();
}

// A code that is not listed keeps the file, so a new kind of damage must be added here before it
// leads to a deletion. TOO_BIG and TIMEOUT are listed: a pack that goes beyond limits() counts as
// damaged.
bool PackCheck::isDamage(const platform::Error& error) {
    using platform::SqlError;
    static constexpr std::array<std::string_view, 10> kDamage = {
        SqlError::NOT_A_DATABASE, SqlError::CORRUPT,    SqlError::NO_SUCH_TABLE, SqlError::NO_SUCH_COLUMN,
        SqlError::TOO_BIG,        SqlError::TIMEOUT,    DataError::BAD_PACK,     DataError::NO_XML_ROW,
        DataError::BAD_XML_ROW,   DataError::BAD_SERIE,
    };
    return std::find(kDamage.begin(), kDamage.end(), error.code) != kDamage.end();
}

platform::Status PackCheck::probeOrDelete(const std::string& path, Contents contents, bool quickCheck,
                                          const std::string& what) {
    platform::Status probed = probe(path, contents, quickCheck);
    if (probed) {
        return probed;
    }
    if (!isDamage(probed.error())) {
        platform::trace("error: " + what + " " + path +
                        " cannot be read now, the file is kept: " + probed.error().describe());
        return probed;
    }
    platform::trace("error: " + what + " " + path +
                    " is damaged and is deleted: " + probed.error().describe());
    // The pack object was local to probe and is gone by now. A failed deletion is only traced: the
    // caller gets the probe's error either way.
    if (platform::Status removed = platform::FileSystem::removeFile(path); !removed) {
        platform::trace("error: " + removed.error().describe());
    }
    return probed;
}

}  // namespace appdata
