#pragma once

#include <string>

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
//   packs N                  N series packs are in the pack folder (of the 70)
//   history N [TYPE]         the profile's statistics file holds N tests (of that type), each
//                            with its answer record holding every question of the run
class AppChecks {
  public:
    explicit AppChecks(platform::Platform& platform);

    // text is the rest of the step's line.
    platform::Status check(const std::string& text) const;

  private:
    platform::Status checkScreen(const std::string& className) const;
    platform::Status checkRun(const std::string& mode) const;
    static platform::Status checkPacks(int count);
    static platform::Status checkHistory(int count, const std::string& type);

    platform::Platform& _platform;
};

}  // namespace hosts
