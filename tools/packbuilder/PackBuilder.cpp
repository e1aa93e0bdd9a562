/*
 * Turns a folder of source files into one SQLite pack, for either a series or the lessons. Both
 * builders work in two phases: they first check names and sizes and collect a list of entries that
 * hold only paths, then hand that list to a shared last step. That step checks the total size,
 * writes the rows in one transaction to a side file and moves it over the output. Media contents
 * are read only while writing, one file at a time, so memory use does not grow with the whole
 * pack. Refusals travel back as error values up to the command line, which turns them into exit
 * codes.
 */
#include "tools/packbuilder/PackBuilder.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "platform/data/Amf3Writer.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PackFolder.h"
#include "src/data/DataFixe.h"
#include "src/qcmdata/Diapo.h"
#include "src/qcmdata/SerieXml.h"

namespace tools {

namespace {

using platform::Error;
using platform::Result;
using platform::Status;

// One file to pack: its key in the pack, its row kind and where its bytes come from.
struct Entry {
    std::string key;
    // Decides the storage form as well as the `filetype` text: "mp3" rows hold the raw file, other
    // kinds an AMF3 byte array.
    std::string kind;
    std::string source;
};

Error refused(std::string code, std::string message) {
    return Error{std::move(code), std::move(message)};
}

// Gives the size of a regular file within the limit. A folder in the file's place is reported as
// missing too, and a file of exactly the limit passes. The `what` text only opens the message, to
// say who needed the file.
Result<std::uint64_t> checkedSize(const std::string& path, std::uint64_t limit, const std::string& what) {
    if (!platform::FileSystem::exists(path) || platform::FileSystem::isDirectory(path)) {
        return refused("missing-media", what + ": " + path + " is not there");
    }
    Result<std::uint64_t> size = platform::FileSystem::size(path);
    if (!size) {
        return size.error();
    }
    if (*size > limit) {
        return refused("too-large", what + ": " + path + " holds " + std::to_string(*size) +
                                        " bytes, more than the " + std::to_string(limit) +
                                        " a pack row takes");
    }
    return size;
}

// Every code of a slide's comma list must be one the engine can name (oral codes included).
Status checkThemeCodes(const std::string& codes, const std::string& where) {
    // Walks the list without skipping empty parts: "a,b" checks "a" from 0, then "b" from 2, and
    // stops as no comma follows. A trailing comma, as in "a,", leaves an empty last code, which is
    // looked up like the others.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = codes.find(',', start);
        const std::string code =
            codes.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (data::DataFixe::themeName(code).empty()) {
            return Status::failure("bad-serie", where + ": unknown theme code \"" + code + "\"");
        }
        if (comma == std::string::npos) {
            return Status::success();
        }
        start = comma + 1;
    }
}

// The application tells a correction's animation from the question's by its name alone: the
// correction's holds "ar", the question's does not. Videos are told apart by their role.
Status checkCorrectionNaming(const qcmdata::Diapo& diapo, const std::string& where) {
    // The names compared are those in the pack, not the attributes' full text. The search covers
    // the whole name, so a question animation called "car.swf" is refused as well. A question or
    // correction without media passes, as an empty name is not an animation.
    const std::string question = qcmdata::Diapo::packFileName(diapo.questionMedia());
    const std::string correction = qcmdata::Diapo::packFileName(diapo.rAnim);
    auto isAnimation = [](const std::string& name) {
        return !name.empty() && !qcmdata::Diapo::isVideoName(name);
    };
    if (isAnimation(question) && question.find("ar") != std::string::npos) {
        return Status::failure(
            "bad-serie", where + ": the question's " + question + " holds \"ar\", which names a correction");
    }
    if (isAnimation(correction) && correction.find("ar") == std::string::npos) {
        return Status::failure("bad-serie", where + ": the correction's " + correction +
                                                " does not hold \"ar\", which names a correction");
    }
    return Status::success();
}

// The `filelength` column is taken from the file before this step, so for encoded rows it is
// smaller than the blob, which also carries the AMF3 header.
Result<platform::Bytes> rowData(const Entry& entry, const platform::Bytes& file) {
    if (entry.kind == "mp3") {
        return file;
    }
    return platform::Amf3Writer::encode(platform::Value::bytes(file));
}

// Writes the rows into a new pack beside the output, then moves it into place.
Status writePack(const std::string& output, const std::string& xml, const std::vector<Entry>& entries) {
    // For "s12.db" this is "s12.db.building" in the same folder. A leftover from an interrupted
    // run is removed first, because CREATE TABLE would fail on a file that already has the table.
    const std::string building = output + ".building";
    if (platform::FileSystem::exists(building)) {
        if (Status removed = platform::FileSystem::removeFile(building); !removed) {
            return removed;
        }
    }
    // The lambda bounds the life of the connection: it is destroyed on every return, so the
    // database is no longer held when the file is removed or moved below. It also brings all
    // failures to one place for the clean-up.
    Status written = [&]() -> Status {
        Result<platform::SqlConnection> db = platform::SqlConnection::openReadWrite(building);
        if (!db) {
            return db.error();
        }
        // The table is created before the transaction begins; the rows then share one transaction,
        // which spares SQLite a commit, and its disk sync, per row.
        for (const char* sql :
             {"CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)",
              "BEGIN"}) {
            if (Status done = db->execute(sql); !done) {
                return done;
            }
        }
        constexpr std::string_view kInsert =
            "INSERT INTO serie (filename, filetype, filelength, filedata) VALUES (?, ?, ?, ?)";
        // An empty text means a pack without an XML row, which is how the lesson pack is made.
        if (!xml.empty()) {
            Result<std::vector<std::uint8_t>> encoded = platform::Amf3Writer::encode(platform::Value(xml));
            if (!encoded) {
                return encoded.error();
            }
            // The length of the XML text itself, not of its AMF3 encoding.
            const std::int64_t length = static_cast<std::int64_t>(xml.size());
            if (Status done =
                    db->execute(kInsert, {PackBuilder::kSerieFile, "xml", length, std::move(*encoded)});
                !done) {
                return done;
            }
        }
        for (const Entry& entry : entries) {
            Result<platform::Bytes> file = platform::FileSystem::readBytes(entry.source);
            if (!file) {
                return file.error();
            }
            Result<platform::Bytes> data = rowData(entry, *file);
            if (!data) {
                return data.error();
            }
            const std::int64_t length = static_cast<std::int64_t>(file->size());
            if (Status done = db->execute(kInsert, {entry.key, entry.kind, length, std::move(*data)});
                !done) {
                return done;
            }
        }
        return db->execute("COMMIT");
    }();
    // A failed write drops the side file and leaves an earlier pack at the output as it was.
    if (!written) {
        platform::FileSystem::removeFile(building);
        return written;
    }
    if (Status moved = platform::FileSystem::move(building, output, true); !moved) {
        platform::FileSystem::removeFile(building);
        return moved;
    }
    return Status::success();
}

// The last step of both builders. The total counts source bytes, before AMF3 encoding and SQLite's
// own overhead, so the finished file can be somewhat larger than the limit compared here. The XML
// row has no entry, so it is added to the row count separately.
Result<PackBuilder::Report> finish(const std::string& output, const std::string& xml,
                                   const std::vector<Entry>& entries, PackBuilder::Report report) {
    if (report.bytes > PackBuilder::kMaxPackBytes) {
        return refused("too-large", "the pack would hold " + std::to_string(report.bytes) +
                                        " bytes, more than " + std::to_string(PackBuilder::kMaxPackBytes));
    }
    if (Status written = writePack(output, xml, entries); !written) {
        return written.error();
    }
    report.rows = static_cast<int>(entries.size()) + (xml.empty() ? 0 : 1);
    return report;
}

// The pack id that the output's file name gives ("s12.db" gives "12"), or the empty text.
std::string packIdOf(const std::string& output) {
    // The name is rebuilt from the id and compared, so a file name that merely contains an id is
    // not taken for a pack name. An output with a free name, such as a test's, gives the empty
    // text and is not an error.
    const std::string name = platform::Path::fileName(output);
    const std::string id = appdata::PackFolder::stemOf(name);
    if (name == appdata::PackFolder::packFileName(id) && appdata::PackFolder::isKnownPackId(id)) {
        return id;
    }
    return {};
}

// Takes "page" followed by at least one ASCII letter, digit, "_" or "-": "page12" and "page_a"
// pass, while "page", "Page1" and "page 1" do not. The fixed ranges keep the answer independent of
// the locale.
bool isPageFolderName(const std::string& name) {
    if (name.size() <= 4 || name.rfind("page", 0) != 0) {
        return false;
    }
    return std::all_of(name.begin() + 4, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// The length test comes first because the subtraction would wrap around for a text shorter than
// the suffix.
bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Checks run in the order of the XML: the document, its themes, then each question with its media.
// The first failure ends the build, so a report of one error does not mean the rest is right.
Result<PackBuilder::Report> PackBuilder::buildSerie(const std::string& folder, const std::string& output) {
    const std::string xmlPath = platform::Path::join(folder, kSerieFile);
    // The size is checked before the text is read, so an oversized file is not loaded.
    if (Result<std::uint64_t> size = checkedSize(xmlPath, kMaxXmlBytes, "the series XML"); !size) {
        return size.error();
    }
    Result<std::string> xml = platform::FileSystem::readText(xmlPath);
    if (!xml) {
        return xml.error();
    }
    Result<qcmdata::SerieXml> serie = qcmdata::SerieXml::parse(*xml);
    if (!serie) {
        return refused("bad-serie", xmlPath + ": " + serie.error().describe());
    }
    // The themes of `info` are plain theme codes, an oral series' included.
    const std::vector<std::string>& codes = appdata::AppData::themeCodeBaseSerie;
    for (const std::string& code : serie->themes()) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
            return refused("bad-serie", xmlPath + ", info: \"" + code + "\" is not a theme code");
        }
    }
    // Empty when the output is not named like a known pack; `refdb` is then only checked to be
    // some known id.
    const std::string packId = packIdOf(output);
    Report report;
    report.bytes = xml->size();
    std::vector<Entry> entries;
    std::set<std::string> ids;
    for (const qcmdata::Diapo& diapo : serie->diapos()) {
        const std::string where = xmlPath + ", question " + std::to_string(diapo.nodiapo);
        if (Status known = checkThemeCodes(diapo.themecode, where); !known) {
            return known.error();
        }
        // insert() gives false in `second` when the id was seen before. Questions without an id
        // are exempt, so several of them may leave it out.
        if (!diapo.diapoid.empty() && !ids.insert(diapo.diapoid).second) {
            return refused("bad-serie", where + ": diapoid \"" + diapo.diapoid + "\" is used twice");
        }
        // With the output "s12.db", a question's `refdb` may be empty or "12"; another known id is
        // refused.
        if (!diapo.refdb.empty() && (!appdata::PackFolder::isKnownPackId(diapo.refdb) ||
                                     (!packId.empty() && diapo.refdb != packId))) {
            return refused("bad-serie", where + ": refdb \"" + diapo.refdb + "\" does not name this pack");
        }
        if (Status told = checkCorrectionNaming(diapo, where); !told) {
            return told.error();
        }
        // Pairs each media attribute with whether it is a sound. The flag is needed because a
        // sound's kind comes from the attribute that names it, while a video is recognised by its
        // name.
        const std::pair<const std::string*, bool> media[] = {
            {&diapo.qImage, false}, {&diapo.qAnim, false}, {&diapo.rAnim, false}, {&diapo.qSound, true}};
        for (const auto& [attribute, sound] : media) {
            if (attribute->empty()) {
                continue;
            }
            const std::string name = qcmdata::Diapo::packFileName(*attribute);
            // Checked before the name is joined to the folder, so that it cannot lead to a file
            // outside it.
            if (Status safe = platform::Path::checkName(name); !safe) {
                return refused("bad-name", where + ": " + safe.error().describe());
            }
            const std::string kind = sound ? "mp3" : (qcmdata::Diapo::isVideoName(name) ? "mp4" : "swf");
            // Questions may share a file, which is packed and counted once. Sharing needs the same
            // kind: a file named as a picture by one question and as a voice-over by another would
            // need two storage forms under one key, so it is refused.
            auto same =
                std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == name; });
            if (same != entries.end()) {
                if (same->kind != kind) {
                    return refused("bad-serie", where + ": " + name + " is named both as " + same->kind +
                                                    " and as " + kind);
                }
                continue;
            }
            const std::string source = platform::Path::join(folder, name);
            Result<std::uint64_t> size = checkedSize(source, kMaxMediaBytes, where);
            if (!size) {
                return size.error();
            }
            report.bytes += *size;
            entries.push_back(Entry{name, kind, source});
        }
    }
    Result<std::vector<std::string>> files = platform::FileSystem::list(folder);
    if (!files) {
        return files.error();
    }
    // Leftover files, and subfolders too, only give a warning: they do not change the pack, but
    // may point to a misspelt name in the XML.
    for (const std::string& file : *files) {
        const bool packed = file == kSerieFile || std::any_of(entries.begin(), entries.end(),
                                                              [&](const Entry& e) { return e.key == file; });
        if (!packed) {
            report.warnings.push_back(file + " is not named by the series XML and is not packed");
        }
    }
    return finish(output, *xml, entries, std::move(report));
}

// Here the folders decide what is packed, as no XML names the files. Entries that do not fit the
// layout are skipped with a warning, whereas a bad file name or an oversized file refuses the
// whole pack.
Result<PackBuilder::Report> PackBuilder::buildCours(const std::string& folder, const std::string& output) {
    Result<std::vector<std::string>> pages = platform::FileSystem::list(folder);
    if (!pages) {
        return pages.error();
    }
    Report report;
    std::vector<Entry> entries;
    for (const std::string& page : *pages) {
        const std::string pageFolder = platform::Path::join(folder, page);
        // The name is tested first, so a plain file called "page1" is also caught, by the folder
        // test, and skipped.
        if (!isPageFolderName(page) || !platform::FileSystem::isDirectory(pageFolder)) {
            report.warnings.push_back(page + " is not a page folder \"page<id>\" and is not packed");
            continue;
        }
        Result<std::vector<std::string>> files = platform::FileSystem::list(pageFolder);
        if (!files) {
            return files.error();
        }
        for (const std::string& file : *files) {
            if (Status safe = platform::Path::checkName(file); !safe) {
                return refused("bad-name", pageFolder + ": " + safe.error().describe());
            }
            const std::string source = platform::Path::join(pageFolder, file);
            if (platform::FileSystem::isDirectory(source)) {
                report.warnings.push_back(page + "/" + file + " is a folder and is not packed");
                continue;
            }
            Result<std::uint64_t> size = checkedSize(source, kMaxMediaBytes, page);
            if (!size) {
                return size.error();
            }
            report.bytes += *size;
            // The key joins page and file with a backslash, not the path separator: "a.swf" in
            // "page3" becomes page3\a.swf. Keys cannot repeat, since names within a folder are
            // unique and neither part holds a separator. Lessons use just two kinds, so a video is
            // stored as "swf" here.
            entries.push_back(Entry{page + "\\" + file, endsWith(file, ".mp3") ? "mp3" : "swf", source});
        }
    }
    // Also reached when page folders exist but hold no files; without this check a pack with an
    // empty table would be written.
    if (entries.empty()) {
        return refused("empty", folder + " holds no page file");
    }
    return finish(output, "", entries, std::move(report));
}

// The first argument is the mode, not the program name, so the caller must strip that. The streams
// are parameters, which lets the output be captured.
int PackBuilder::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 3 || (arguments[0] != "serie" && arguments[0] != "cours")) {
        err << "usage: packbuilder serie FOLDER OUTPUT   a series pack from FOLDER/serie.xml and its media\n"
               "       packbuilder cours FOLDER OUTPUT   the lesson pack from FOLDER/page<id>/<files>\n";
        return 2;
    }
    Result<Report> built = arguments[0] == "serie" ? buildSerie(arguments[1], arguments[2])
                                                   : buildCours(arguments[1], arguments[2]);
    if (!built) {
        err << "packbuilder: " << built.error().describe() << "\n";
        return 1;
    }
    // Warnings go to the error stream and leave the exit status at 0, so the output stream carries
    // just the summary line.
    for (const std::string& warning : built->warnings) {
        err << "warning: " << warning << "\n";
    }
    out << arguments[2] << ": " << built->rows << " rows, " << built->bytes << " bytes of files\n";
    return 0;
}

}  // namespace tools
