#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace tools {

// Makes content packs: SQLite files with the one table `serie` (`filename`, `filetype`,
// `filelength`, `filedata`) that the application reads.
//
// A series pack is made from a folder holding "serie.xml" and the media files it names, each
// under its name in the pack (the attribute's text after its first "/"): one "xml" row (the
// series XML as an AMF3 string), a "swf" row per picture or animation (an AMF3 byte array), an
// "mp3" row per voice-over (the file itself) and an "mp4" row per video (an AMF3 byte array, so
// that the video is the last `filelength` bytes of the blob).
//
// The lesson pack is made from a folder of page folders "page<id>", each holding the page's
// files; a file's row is keyed "page<id>\<file name>", sounds (".mp3") stored as they are and
// everything else as an AMF3 byte array.
//
// What is packed is checked first, and nothing is written when a check fails: the series XML
// must read as a series, name only theme codes the engine knows and, in `refdb`, this pack;
// every media file it names must be there; a correction animation's name must hold "ar" and a
// question animation's must not; every name must be a plain file name; files stay
// within the size limits. The pack is written beside its destination and moved into place
// once complete.
class PackBuilder {
  public:
    static constexpr std::uint64_t kMaxXmlBytes = std::uint64_t{4} << 20;
    static constexpr std::uint64_t kMaxMediaBytes = std::uint64_t{32} << 20;
    static constexpr std::uint64_t kMaxPackBytes = std::uint64_t{1} << 30;
    static constexpr const char* kSerieFile = "serie.xml";

    struct Report {
        int rows = 0;
        std::uint64_t bytes = 0;
        // Files of the folder that were not packed, and other remarks.
        std::vector<std::string> warnings;
    };

    // Errors: "bad-serie", "bad-name", "missing-media", "too-large", "empty", or the storage
    // and SQLite errors met on the way.
    static platform::Result<Report> buildSerie(const std::string& folder, const std::string& output);
    static platform::Result<Report> buildCours(const std::string& folder, const std::string& output);

    // The command line: "serie FOLDER OUTPUT" or "cours FOLDER OUTPUT". Returns the exit status:
    // 0 done, 1 refused or failed, 2 bad usage.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace tools
