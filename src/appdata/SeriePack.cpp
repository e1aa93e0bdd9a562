#include "src/appdata/SeriePack.h"

#include "platform/data/Amf3Reader.h"
#include "src/appdata/DataError.h"
#include "src/appdata/PackCheck.h"

namespace appdata {

namespace {

platform::Error badRow(const std::string& what) {
    return platform::Error{"bad-row", what};
}

}  // namespace

platform::Result<SeriePack> SeriePack::open(const std::string& path) {
    platform::Result<platform::SqlConnection> db = PackCheck::open(path);
    if (!db) {
        return db.error();
    }
    return SeriePack(std::move(*db));
}

platform::Result<platform::SqlRows> SeriePack::xmlRows() {
    return _db.query(kXmlRowsSql, {"xml"});
}

platform::Result<std::string> SeriePack::serieXml() {
    platform::Result<platform::SqlRows> rows = xmlRows();
    if (!rows) {
        return rows.error();
    }
    if (rows->empty()) {
        return platform::Error{DataError::NO_XML_ROW, "the pack holds no series XML"};
    }
    const std::string_view blob = rows->rows[0][0].view();
    return serieXmlOf(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(blob.data()), blob.size()));
}

platform::Result<std::string> SeriePack::serieXmlOf(std::span<const std::uint8_t> blob) {
    platform::Amf3Reader reader(blob);
    platform::Result<platform::Value> value = reader.read();
    if (!value) {
        return platform::Error{DataError::BAD_XML_ROW, "the series XML row: " + value.error().describe()};
    }
    if (!value->isString() && !value->isXml()) {
        return platform::Error{DataError::BAD_XML_ROW, "the series XML row holds " + value->debugString()};
    }
    return value->text();
}

platform::Result<std::vector<SeriePack::Row>> SeriePack::questionRows(std::string_view media,
                                                                      std::string_view answerMedia,
                                                                      std::string_view sound) {
    // An empty name is bound as null, which equals no row.
    auto name = [](std::string_view text) {
        return text.empty() ? platform::SqlValue() : platform::SqlValue(text);
    };
    platform::Result<platform::SqlRows> rows =
        _db.query(kQuestionRowsSql, {name(media), name(answerMedia), name(sound)});
    if (!rows) {
        return rows.error();
    }
    std::vector<Row> found;
    for (std::vector<platform::SqlValue>& row : rows->rows) {
        found.push_back(Row{row[0].text(), row[1].text(), row[2].toInt(), row[3].takeBytes()});
    }
    return found;
}

platform::Result<platform::Bytes> SeriePack::lessonMedium(std::string_view key) {
    platform::Result<platform::SqlRows> rows = _db.query(kLessonMediumSql, {key});
    if (!rows) {
        return rows.error();
    }
    if (rows->empty()) {
        return platform::Error{"not-found", "the lesson pack has no " + std::string(key)};
    }
    return rows->rows[0][0].takeBytes();
}

platform::Result<platform::Bytes> SeriePack::amf3ByteArray(std::span<const std::uint8_t> blob) {
    platform::Amf3Reader reader(blob);
    platform::Result<platform::Value> value = reader.read();
    if (!value) {
        return badRow("not an AMF3 value: " + value.error().describe());
    }
    if (!value->isBytes()) {
        return badRow("an AMF3 " + value->debugString() + ", not a byte array");
    }
    return value->asBytes();
}

platform::Result<platform::Bytes> SeriePack::tail(std::span<const std::uint8_t> blob, std::int64_t length) {
    if (length < 0 || static_cast<std::uint64_t>(length) > blob.size()) {
        return badRow("a length of " + std::to_string(length) + " for a blob of " +
                      std::to_string(blob.size()) + " bytes");
    }
    return platform::Bytes(blob.end() - length, blob.end());
}

platform::Result<platform::Bytes> SeriePack::mediaOf(const Row& row) {
    if (row.filetype == "swf") {
        return amf3ByteArray(row.filedata);
    }
    if (row.filetype == "mp3") {
        return row.filedata;
    }
    if (row.filetype == "mp4") {
        return tail(row.filedata, row.filelength);
    }
    return badRow(row.filename + " has the unknown kind \"" + row.filetype + "\"");
}

}  // namespace appdata
