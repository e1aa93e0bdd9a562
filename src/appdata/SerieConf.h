#pragma once

#include "platform/core/Result.h"
#include "platform/data/XmlDocument.h"

namespace appdata {

// The engine configuration of the next run: a copy of the compiled-in template in which the
// settings of the selected mode are filled in. An operation of the data store.
class SerieConf {
  public:
    SerieConf() = delete;

    // Reads modeSerie, idSerieSelected, histoMode and the active profile's preferences and
    // history; changes nothing. An unknown mode gives the template unchanged. Errors, for the
    // modes that name a series pack: "bad-pack-id" when the series id is not one of the packs;
    // for the replays of a fixed series, "no-profile" or "no-history-entry".
    static platform::Result<platform::XmlDocument> getXmlSerieConf();

    // A deep copy of a document's root and everything in it.
    static platform::XmlDocument copyOf(const platform::XmlDocument& document);
};

}  // namespace appdata
