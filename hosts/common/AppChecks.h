#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/runtime/Platform.h"

namespace hosts {

// What a headless script's "expect" step checks in the running application, read through the
// application's own readers (the screen tree, the data store, the pack folder, the profile's
// record files on disk). Each check answers success or a failure that says what it found:
//   screen CLASS             the innermost screen shown is of that class ("rubs.SerieThema");
//                            "run" when a quiz run is on the display
//   run MODE                 a quiz run of that mode ("base", "thema", "exam", ...) is on the
//                            display
//   results                  the quiz run on the display shows its results screen
//   packs N                  N series packs are in the pack folder (of the 70)
//   history N [TYPE]         the profile's statistics file holds N tests (of that type), each
//                            with its answer record holding every question of the run
//   done ID passed|failed    the profile's file holds the series (1 to 45, 10001 to 10013, p1 to
//                            p12) in the done list of its kind, marked passed or failed
//   pref KEY VALUE           the profile's preferences file holds VALUE under KEY (a text, or
//                            true / false)
//   partial ID               a partial download of the pack lies in the pack folder, holding
//                            some bytes
class AppChecks {
  public:
    explicit AppChecks(platform::Platform& platform);

    // text is the rest of the step's line.
    platform::Status check(const std::string& text) const;

    // "resumed FILE", which a host with a content server checks: its request log (one JSON
    // line a request) holds a request of FILE (a path in the served folder) whose "Range"
    // starts past the first byte, as a download that goes on from its partial file asks.
    static platform::Status checkResumed(const std::vector<std::string>& requestLog, const std::string& file);

  private:
    platform::Status checkScreen(const std::string& className) const;
    platform::Status checkRun(const std::string& mode) const;
    platform::Status checkResults() const;
    static platform::Status checkPacks(int count);
    static platform::Status checkHistory(int count, const std::string& type);
    static platform::Status checkDone(const std::string& id, const std::string& mark);
    static platform::Status checkPref(const std::string& key, const std::string& value);
    static platform::Status checkPartial(const std::string& id);

    platform::Platform& _platform;
};

}  // namespace hosts
