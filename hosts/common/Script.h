#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace hosts {

// One step of a headless script. The text format, one step a line ('#' starts a comment):
//   wait MS                       let MS milliseconds of virtual time pass
//   settle [MS]                   let the asynchronous work under way land (loads, decodes,
//                                 SQLite, HTTP, files), waiting up to MS real milliseconds
//   tap X Y                       press and release at a stage point
//   press X Y / move X Y / release X Y
//   drag X1 Y1 X2 Y2 MS           press, move in steps over MS milliseconds, release
//   pinch X Y SCALE MS            a two-finger zoom around a point to a total scale
//   key NAME                      back, enter, backspace, escape, a..z, 0..9
//   type TEXT                     typed text for the focused field (rest of the line)
//   rotate ORIENTATION            default, rotatedLeft, rotatedRight, upsideDown
//   resize W H                    the device screen becomes W x H pixels
//   fullscreen on|off             the stage enters or leaves full-screen display
//   background / foreground       the application leaves or comes back to the front
//   serve FOLDER                  starts the local content server on FOLDER for the rest of
//                                 the run; the application fetches its packs from it
//   stall BYTES FILE              the content server answers the next request of FILE (its path
//                                 in the served folder) with BYTES body bytes, then holds the
//                                 connection open, as a network that stops part way through
//   screenshot NAME               writes NAME.png into the output folder
//   launch SERIES MODE            the application's choice of a test: the series id (a number,
//                                 or p1..p12) and the mode stored, then the launch request sent
//                                 from the screen shown, as a series grid does
//   expect CHECK                  a check of the application's state (AppChecks: the screen
//                                 shown, the quiz run, the packs, the profile's history); the
//                                 run fails when it does not hold
//   await CHECK                   lets the asynchronous work land and the virtual clock run on
//                                 in small steps until the check holds (a minute of real time
//                                 at most)
//   go ID...                      the navigation request of a screen: the main tree moves to
//                                 the path (ids such as 8, 3 1 or 4 1.1), recorded in the history
//   over ID...                    the over-layer opens on the path (over 4: the help screen)
//   restart                       the application ends and starts again on the same storage
//   file present|absent PATH      checks that a file or folder of the application storage
//                                 (a relative path of plain names) is there, or is not
//   repeat N ... end              the steps between the two lines played N times (1 to 1000);
//                                 blocks nest, and a step keeps the line it was written on
//   repeat N until CHECK ... end  the same, but the check (as expect takes it) runs before each
//                                 round and ends the rounds once it holds; the run fails when it
//                                 still does not hold after the N rounds
// Numbers must be finite and within a range that suits their step (a wait of at most a day,
// coordinates within 100,000 pixels); a screenshot name is a plain file name (letters, digits,
// '.', '_', '-', not starting with '.'), so nothing is written outside the output folder.
struct ScriptStep {
    enum class Kind {
        Wait,
        Settle,
        Tap,
        Press,
        Move,
        Release,
        Drag,
        Pinch,
        Key,
        Type,
        Rotate,
        Resize,
        FullScreen,
        Background,
        Foreground,
        Serve,
        Stall,
        Screenshot,
        Launch,
        Expect,
        Await,
        // Made by "repeat N until CHECK": when the check holds, the next numbers[0] steps are
        // skipped.
        Until,
        Go,
        Over,
        Restart,
        File
    };
    Kind kind;
    std::vector<double> numbers;
    std::string text;
    int line = 0;
};

// The real-time limit of a settle step that gives none.
constexpr int64_t kDefaultSettleMs = 10000;
// The limits of an await step: the application time it may run the clock on for (so that a slow
// build, such as the sanitizer build, fails no sooner than a fast one), and a real-time backstop
// for a check that never holds on a clock that is not moving.
constexpr int64_t kAwaitMs = 3600000;
constexpr int64_t kAwaitRealMs = 240000;

// Parses a whole script; the error names the line that is wrong.
platform::Result<std::vector<ScriptStep>> parseScript(const std::string& text);

}  // namespace hosts
