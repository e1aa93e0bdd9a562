// The rows of a content pack through the application's readers. The first byte chooses the
// row's kind, the next eight its `filelength`, the rest is its `filedata`: an xml row is decoded
// and parsed as the series XML, the other kinds are decoded as the media loader decodes them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/core/TraceLog.h"
#include "src/appdata/SeriePack.h"
#include "src/qcmdata/SerieXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::TraceLog::setEchoToStderr(false), true);
    (void)quiet;
    if (size < 9) {
        return 0;
    }
    static const char* kinds[] = {"xml", "swf", "mp3", "mp4", "gif"};
    appdata::SeriePack::Row row;
    row.filename = "q1";
    row.filetype = kinds[data[0] % 5];
    std::memcpy(&row.filelength, data + 1, 8);
    row.filedata.assign(data + 9, data + size);
    if (row.filetype == "xml") {
        auto text = appdata::SeriePack::serieXmlOf(row.filedata);
        if (text) {
            (void)qcmdata::SerieXml::parse(*text);
        }
        return 0;
    }
    auto media = appdata::SeriePack::mediaOf(row);
    if (media && row.filetype == "mp4" && media->size() != static_cast<uint64_t>(row.filelength)) {
        std::abort();
    }
    return 0;
}
