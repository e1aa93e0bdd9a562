// The series XML: arbitrary text through the reader, then every accessor the engine uses on
// what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/TraceLog.h"
#include "src/qcmdata/SerieXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::TraceLog::setEchoToStderr(false), true);
    (void)quiet;
    auto serie = qcmdata::SerieXml::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!serie) {
        return 0;
    }
    for (int number = 1; number <= serie->size(); ++number) {
        const qcmdata::Diapo* diapo = serie->diapo(number);
        if (!diapo || diapo->nodiapo != number) {
            std::abort();
        }
        (void)diapo->themeCodes();
        (void)diapo->answers();
        (void)diapo->rightLetters();
        (void)qcmdata::Diapo::packFileName(diapo->questionMedia());
        (void)qcmdata::Diapo::packFileName(diapo->rAnim);
        (void)qcmdata::Diapo::packFileName(diapo->qSound);
        (void)serie->numbersOfTheme(diapo->themecode);
    }
    for (const std::string& theme : serie->themes()) {
        (void)serie->numbersOfTheme(theme);
    }
    return 0;
}
