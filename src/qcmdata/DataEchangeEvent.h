#pragma once

#include <string>

#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace qcmdata {

// What the remote quiz service client reports: a result of one of its calls, or an error. It
// does not bubble and cannot be cancelled; its payload is value().
class DataEchangeEvent : public platform::EventOf<DataEchangeEvent> {
  public:
    static constexpr const char* ON_GETCONF = "onConfReceived";
    static constexpr const char* ON_GETHISTORIQUE = "onFistoReceived";
    static constexpr const char* ON_DATATSENDED = "onDataSended";
    static constexpr const char* ON_GETSERIE = "onSerieReceived";
    static constexpr const char* ON_ERROR = "onErrorReceived";
    static constexpr const char* ON_RETOURMONIT = "onRetourMonit";

    DataEchangeEvent(std::string pType, platform::Value pData)
        : EventOf(std::move(pType), false, false), payload(std::move(pData)) {}

    const platform::Value& value() const { return payload; }

    platform::Value payload;
};

}  // namespace qcmdata
