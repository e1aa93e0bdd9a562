// The engine configuration: arbitrary text through the reader, then the look-ups of every
// section with the keys the engine reads.
#include "src/qcmdata/Config.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/TraceLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::TraceLog::setEchoToStderr(false), true);
    (void)quiet;
    auto config = qcmdata::Config::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!config) {
        return 0;
    }
    for (const char* key : {"internaltype", "prenom", "typeResult", "numero"}) {
        (void)config->getInfoSerie(key);
        (void)config->getUserInfo(key);
    }
    for (const char* key :
         {"urlBaseDiapos", "corrFinUniq", "tempsReponseGlobal", "historique", "collectif"}) {
        (void)config->getSetting(key);
    }
    (void)config->getEchangeMethodes("getSerie");
    for (const char* code : {"L", "C", "PS", ""}) {
        (void)config->getThemesDescByRef(code);
    }
    return 0;
}
