// A whole content pack: arbitrary bytes written as a pack file, then checked as the shell checks
// a pack before a quiz and as the download popup checks a downloaded one, and read as the quiz
// launcher and the media loader read it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/TraceLog.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/SeriePack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::TraceLog::setEchoToStderr(false), true);
    (void)quiet;
    static const std::string path = "/tmp/roadcode-fuzz-pack-" + std::to_string(::getpid()) + ".db";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)appdata::PackCheck::probe(path, appdata::PackCheck::Contents::Series, true);
    auto pack = appdata::SeriePack::open(path);
    if (!pack) {
        return 0;
    }
    (void)pack->serieXml();
    if (auto rows = pack->questionRows("s12/q1.png", "s12/r1ar.png", "s12/q1.mp3")) {
        for (const appdata::SeriePack::Row& row : *rows) {
            (void)appdata::SeriePack::mediaOf(row);
        }
    }
    (void)pack->lessonMedium("page1\\a.mp3");
    return 0;
}
