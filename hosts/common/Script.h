#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace hosts {

// One step of a headless script. The text format, one step a line ('#' starts a comment):
//   wait MS                       let MS milliseconds of virtual time pass
//   tap X Y                       press and release at a stage point
//   press X Y / move X Y / release X Y
//   drag X1 Y1 X2 Y2 MS           press, move in steps over MS milliseconds, release
//   pinch X Y SCALE MS            a two-finger zoom around a point to a total scale
//   key NAME                      back, enter, backspace, escape, a..z, 0..9
//   type TEXT                     typed text for the focused field (rest of the line)
//   rotate ORIENTATION            default, rotatedLeft, rotatedRight, upsideDown
//   background / foreground       the application leaves or comes back to the front
//   screenshot NAME               writes NAME.png into the output folder
struct ScriptStep {
    enum class Kind {
        Wait,
        Tap,
        Press,
        Move,
        Release,
        Drag,
        Pinch,
        Key,
        Type,
        Rotate,
        Background,
        Foreground,
        Screenshot
    };
    Kind kind;
    std::vector<double> numbers;
    std::string text;
    int line = 0;
};

// Parses a whole script; the error names the line that is wrong.
platform::Result<std::vector<ScriptStep>> parseScript(const std::string& text);

}  // namespace hosts
