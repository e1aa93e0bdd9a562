#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"

namespace appdata {

// One content pack opened for reading: an SQLite file with the table `serie` (`filename`,
// `filetype`, `filelength`, `filedata`), one row per stored file. It runs the three reads the
// application makes of packs and decodes what each row kind stores:
// - "xml": one AMF3 value (a string or an XML value) whose text is the series XML;
// - "swf" (and the pictures and animations of the lesson pack): one AMF3 byte array holding
//   the file;
// - "mp3" (and the lesson sounds): the file itself;
// - "mp4": the video is the last `filelength` bytes of the blob.
class SeriePack {
  public:
    struct Row {
        std::string filename;
        std::string filetype;
        std::int64_t filelength = 0;
        platform::Bytes filedata;
    };

    static constexpr std::string_view kXmlRowsSql = "SELECT filedata FROM serie WHERE filetype = ?";
    static constexpr std::string_view kQuestionRowsSql =
        "SELECT filename, filetype, filelength, filedata FROM serie "
        "WHERE filename = ?1 OR filename = ?2 OR filename = ?3";
    static constexpr std::string_view kLessonMediumSql = "SELECT filedata FROM serie WHERE filename = ?";

    // Opens the pack read-only under the pack limits and checks its schema (PackCheck); the
    // error otherwise ("bad-pack", "not-a-database", "cant-open", ...).
    static platform::Result<SeriePack> open(const std::string& path);

    // Read 1 as it stands: every xml row.
    platform::Result<platform::SqlRows> xmlRows();
    // The engine's quick check of the whole file.
    platform::Status quickCheck() { return _db.quickCheck(); }

    // The series XML of the first xml row. Errors: "no-xml-row", "bad-xml-row", or SQLite's.
    platform::Result<std::string> serieXml();
    // The rows of one question: its animation or picture, its answer animation and, when it has
    // one, its voice-over (an empty name matches nothing), in any order.
    platform::Result<std::vector<Row>> questionRows(std::string_view media, std::string_view answerMedia,
                                                    std::string_view sound);
    // The stored bytes of a lesson medium keyed "page<id>\<file name>". Errors: "not-found".
    platform::Result<platform::Bytes> lessonMedium(std::string_view key);

    // The series XML an xml row's blob holds. Errors: "bad-xml-row".
    static platform::Result<std::string> serieXmlOf(std::span<const std::uint8_t> blob);
    // The file a series row stores, decoded by its `filetype`. Errors: "bad-row".
    static platform::Result<platform::Bytes> mediaOf(const Row& row);
    // The bytes of the AMF3 byte array at the start of a blob.
    static platform::Result<platform::Bytes> amf3ByteArray(std::span<const std::uint8_t> blob);
    // The last `length` bytes of a blob.
    static platform::Result<platform::Bytes> tail(std::span<const std::uint8_t> blob, std::int64_t length);

  private:
    explicit SeriePack(platform::SqlConnection db) : _db(std::move(db)) {}

    platform::SqlConnection _db;
};

}  // namespace appdata
