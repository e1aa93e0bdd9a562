#pragma once

#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace shell {

// The rules by which the document object decides whether a quiz run can start from the packs in
// the pack folder: which series pack a launch needs, and whether a drawn test has packs enough.
// Pure functions of the data store's selection and catalogue.
class LaunchRules {
  public:
    LaunchRules() = delete;

    // Whether the mode draws its questions over the catalogue: a mock exam, a thematic test,
    // or the replay of either.
    static bool isDrawnMode(const std::string& modeSerie);
    // Whether the mode replays a recorded numbered, oral, trap or refresher series.
    static bool isSerieReplayMode(const std::string& modeSerie);

    // The series whose pack the launch needs: in the four series replay modes the series id
    // "s" of the history entry at position idSerieSelected (null when there is no such entry),
    // in every other mode idSerieSelected itself.
    static platform::Value resolvedSerieId(const std::string& modeSerie,
                                           const platform::Value& idSerieSelected,
                                           const platform::Value& tabSerieHistoBase);

    // A drawn test needs the pack of series 1 and at least 5 series packs in the catalogue; the
    // other modes, and a store that does not use packs, always have enough.
    static bool packsEnough(const std::string& modeSerie, bool mediaDB, const std::vector<int>& tabIdSerieDb);

    // A series id as the download popup takes it: a number as its whole digits, a trap id as
    // it stands; empty for anything else.
    static std::string packIdText(const platform::Value& id);
};

}  // namespace shell
