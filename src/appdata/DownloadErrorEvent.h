#pragma once

#include <utility>

#include "platform/events/Event.h"
#include "src/appdata/DownloadFailure.h"

namespace appdata {

// ON_DL_ERROR, with the cause of the failure.
class DownloadErrorEvent : public platform::EventOf<DownloadErrorEvent> {
  public:
    DownloadErrorEvent(const char* type, DownloadFailure why) : EventOf(type), failure(std::move(why)) {}

    DownloadFailure failure;
};

}  // namespace appdata
