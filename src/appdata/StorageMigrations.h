#pragma once

#include "platform/core/Result.h"

namespace appdata {

// The one-time migrations of the pack folder left by earlier versions, each recorded by its flag
// in the profile registry "u/udata". An operation of the data store.
class StorageMigrations {
  public:
    StorageMigrations() = delete;

    // Flags of the three steps, true once the step is done.
    static constexpr const char* kRenumberFlag = "update042018";
    static constexpr const char* kClearPacksFlag = "update16042018";
    static constexpr const char* kOldPacksFlag = "update24102018d";

    // Runs on iOS only (elsewhere it does nothing): each step whose flag is missing from
    // "u/udata", in order, recording its flag once it is done. A failure to read the registry
    // stops everything; a failed move, deletion, listing or registry write stops at that step,
    // whose flag stays unwritten so that it runs again at the next start. Nothing is done
    // before the pack folder is chosen ("not-ready").
    static platform::Status update2018();
};

}  // namespace appdata
